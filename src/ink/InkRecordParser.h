// Decoding of the notepad's pen record stream into sheet-unit samples.
#pragma once

#include "ink/InkPoint.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace softkey {

// The file starts with a 40-byte header whose first six bytes are this magic.
inline constexpr char INK_MAGIC[] = "ZYLPOR";
constexpr size_t INK_MAGIC_SIZE = 6;
constexpr size_t INK_HEADER_SIZE = 40;

// Device coordinates to sheet units. The axes are exchanged: sheet x comes from the
// second coordinate of a sample, sheet y from the first. Products are truncated
// toward zero and stored in 16 bits (wrapping, for coordinate bytes above 0x7F):
// x = b * DEVICE_B_SCALE + DEVICE_B_OFFSET, y = a * DEVICE_A_SCALE + DEVICE_A_OFFSET.
InkPoint MakeInkPoint(int kind, int a, int b);

inline constexpr double DEVICE_A_SCALE = 1.248612652608213;
constexpr int DEVICE_A_OFFSET = 708;
inline constexpr double DEVICE_B_SCALE = 1.2387329384496524;
constexpr int DEVICE_B_OFFSET = -5139;
// Each device coordinate is two bytes of seven bits.
constexpr int DEVICE_MAX = 16383;

// A state machine fed with the bytes that follow the header, in one piece or in
// chunks of any size. Once MAX_INK_POINTS samples are held it stores no more and counts
// the samples that follow instead, so that the user can be told how many were left out;
// a sample cut short by the end of the input stores nothing.
class InkRecordParser {
public:
    explicit InkRecordParser(std::vector<InkPoint>& out);

    void Feed(std::span<const uint8_t> bytes);
    bool IsFull() const { return out.size() >= MAX_INK_POINTS; }
    // The samples read after the list was full.
    size_t Ignored() const { return ignored; }

private:
    enum State {
        STATE_IDLE,     // pen up, between strokes
        STATE_SKIP,     // pen up, the byte after a 0x88 or 0x90 is dropped
        STATE_PEN_DOWN, // reading the four bytes of the first sample of a stroke
        STATE_MOVING,   // pen down, expecting a move sample or 0x80
        STATE_SAMPLE,   // pen down, reading the rest of a move sample
    };

    void Store(int kind);

    std::vector<InkPoint>& out;
    State state = STATE_IDLE;
    uint8_t sample[4] = {};
    int sampleFill = 0;
    bool lastSample = false; // the move sample being read was announced by 0x80
    int a = 0;
    int b = 0;
    size_t ignored = 0;
};

// Whether bytes start with a whole header that opens with the magic: a file cut short
// inside its header is no ink file, whatever it starts with.
bool HasInkHeader(std::span<const uint8_t> bytes);

// Decodes a whole ink file held in memory: false when it lacks the header, otherwise
// true with the samples (at most MAX_INK_POINTS) in points.
bool ParseInkBytes(std::span<const uint8_t> bytes, std::vector<InkPoint>& points);

} // namespace softkey
