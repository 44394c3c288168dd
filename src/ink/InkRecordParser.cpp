// Decoding of the pen record stream.
//
// While the pen is up, 0x81 starts a stroke and is followed by one sample; 0x88 and
// 0x90 each swallow the byte after them; anything else is skipped. While the pen is
// down, four bytes make a move sample, and a 0x80 in the first byte of a sample marks
// the sample after it as the last of the stroke. Every other byte, whatever its
// value, is coordinate data: the bytes are not masked to seven bits.
#include "ink/InkRecordParser.h"

#include <cstring>

namespace softkey {

InkPoint MakeInkPoint(int kind, int a, int b)
{
    // Truncation toward zero, not rounding: B = 3 gives -5136.
    const int x = static_cast<int>(b * DEVICE_B_SCALE) + DEVICE_B_OFFSET;
    const int y = static_cast<int>(a * DEVICE_A_SCALE) + DEVICE_A_OFFSET;
    return InkPoint{static_cast<int16_t>(kind), static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

InkRecordParser::InkRecordParser(std::vector<InkPoint>& points) : out(points)
{
}

void InkRecordParser::Store(int kind)
{
    if (!IsFull()) {
        out.push_back(MakeInkPoint(kind, a, b));
    } else {
        ++ignored;
    }
}

void InkRecordParser::Feed(std::span<const uint8_t> bytes)
{
    for (const uint8_t byte : bytes) {
        switch (state) {
        case STATE_IDLE:
            if (byte == 0x81) {
                state = STATE_PEN_DOWN;
                sampleFill = 0;
            } else if (byte == 0x88 || byte == 0x90) {
                state = STATE_SKIP;
            }
            break;
        case STATE_SKIP:
            state = STATE_IDLE;
            break;
        case STATE_MOVING:
            sampleFill = 0;
            state = STATE_SAMPLE;
            if (byte == 0x80) {
                lastSample = true; // the byte after it is the low byte of A, whatever its value
            } else {
                sample[sampleFill++] = byte;
            }
            break;
        case STATE_PEN_DOWN:
        case STATE_SAMPLE:
            sample[sampleFill++] = byte;
            break;
        }
        if ((state == STATE_PEN_DOWN || state == STATE_SAMPLE) && sampleFill == 4) {
            a = sample[0] + 128 * sample[1];
            b = sample[2] + 128 * sample[3];
            if (state == STATE_PEN_DOWN) {
                Store(INK_PEN_DOWN);
                lastSample = false;
                state = STATE_MOVING;
            } else {
                Store(INK_PEN_MOVE);
                if (lastSample) {
                    // The pen-up point repeats the last move; no byte is read for it.
                    Store(INK_PEN_UP);
                    lastSample = false;
                    state = STATE_IDLE;
                } else {
                    state = STATE_MOVING;
                }
            }
        }
    }
}

bool HasInkHeader(std::span<const uint8_t> bytes)
{
    return bytes.size() >= INK_HEADER_SIZE && std::memcmp(bytes.data(), INK_MAGIC, INK_MAGIC_SIZE) == 0;
}

bool ParseInkBytes(std::span<const uint8_t> bytes, std::vector<InkPoint>& points)
{
    if (!HasInkHeader(bytes)) {
        return false;
    }
    InkRecordParser parser(points);
    parser.Feed(bytes.subspan(INK_HEADER_SIZE));
    return true;
}

} // namespace softkey
