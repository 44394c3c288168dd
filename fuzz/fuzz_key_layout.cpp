// Fuzz target of the softKB.skb reader and writer: what any loaded layout guarantees, and what survives a save.
#include "FuzzCheck.h"
#include "keyboard/KeyLayout.h"
#include "keyboard/KeyLineParser.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace softkey {
namespace {

constexpr size_t INPUT_LIMIT = 64 * 1024;

bool SameLayout(const CKeyLayout& a, const CKeyLayout& b)
{
    return a.keyCount == b.keyCount && a.offsetX == b.offsetX && a.offsetY == b.offsetY &&
           a.gridColumns == b.gridColumns && a.gridRows == b.gridRows && a.keyPointRule == b.keyPointRule &&
           a.fontSize == b.fontSize && a.imageDivisor == b.imageDivisor && a.keys == b.keys && a.keyArea == b.keyArea;
}

bool SameHeader(const CKeyLayout& a, const CKeyLayout& b)
{
    return a.offsetX == b.offsetX && a.offsetY == b.offsetY && a.gridColumns == b.gridColumns &&
           a.gridRows == b.gridRows && a.keyPointRule == b.keyPointRule && a.fontSize == b.fontSize &&
           a.imageDivisor == b.imageDivisor;
}

bool Fits(int64_t v)
{
    return v >= INT_MIN && v <= INT_MAX;
}

// What every loaded layout holds, whatever the text was.
void CheckLoaded(const CKeyLayout& layout)
{
    FUZZ_REQUIRE(layout.keyCount >= 0 && layout.keyCount <= MAX_KEYS);
    FUZZ_REQUIRE(layout.imageDivisor >= 1 && layout.imageDivisor <= 20);
    Rect area;
    for (int k = 0; k < layout.keyCount; ++k) {
        const Rect& r = layout.keys[static_cast<size_t>(k)].rect;
        FUZZ_REQUIRE(r.left <= r.right && r.top <= r.bottom);
        area = UnionRect(area, r);
        if (!r.IsEmpty()) {
            // Both inner corners of every key lie in the key area.
            FUZZ_REQUIRE(layout.InKeyArea(r.left, r.top));
            FUZZ_REQUIRE(layout.InKeyArea(r.right - 1, r.bottom - 1));
        }
    }
    FUZZ_REQUIRE(layout.keyArea == area);

    // The rim of KEY_AREA_MARGIN around the area, probed where the int arithmetic could wrap.
    const Rect& a = layout.keyArea;
    constexpr int64_t RIM = KEY_AREA_MARGIN;
    const int64_t xs[] = {INT_MIN, int64_t{a.left} - RIM - 1,  int64_t{a.left} - RIM,  a.left, int64_t{a.right} - 1,
                          a.right, int64_t{a.right} + RIM - 1, int64_t{a.right} + RIM, INT_MAX};
    const int64_t ys[] = {INT_MIN,  int64_t{a.top} - RIM - 1,    int64_t{a.top} - RIM,    a.top,  int64_t{a.bottom} - 1,
                          a.bottom, int64_t{a.bottom} + RIM - 1, int64_t{a.bottom} + RIM, INT_MAX};
    for (const int64_t x : xs) {
        for (const int64_t y : ys) {
            if (!Fits(x) || !Fits(y)) {
                continue;
            }
            const bool in = layout.InKeyArea(static_cast<int>(x), static_cast<int>(y));
            const bool near = layout.NearKeyArea(static_cast<int>(x), static_cast<int>(y));
            FUZZ_REQUIRE(!in || near);
            FUZZ_REQUIRE(in == a.Contains(x, y));
            const bool inRim = int64_t{a.left} - RIM <= x && x < int64_t{a.right} + RIM && int64_t{a.top} - RIM <= y &&
                               y < int64_t{a.bottom} + RIM;
            FUZZ_REQUIRE(near == inRim);
        }
    }
}

// The offsets move every key and change nothing else, as long as no sum wraps.
void CheckOffsets(const CKeyLayout& plain, const CKeyLayout& shifted)
{
    FUZZ_REQUIRE(SameHeader(plain, shifted));
    FUZZ_REQUIRE(plain.keyCount == shifted.keyCount);
    for (int k = 0; k < plain.keyCount; ++k) {
        const KeyEntry& p = plain.keys[static_cast<size_t>(k)];
        const KeyEntry& s = shifted.keys[static_cast<size_t>(k)];
        FUZZ_REQUIRE(p.outputs == s.outputs);
        const int64_t left = int64_t{p.rect.left} + plain.offsetX;
        const int64_t right = int64_t{p.rect.right} + plain.offsetX;
        const int64_t top = int64_t{p.rect.top} + plain.offsetY;
        const int64_t bottom = int64_t{p.rect.bottom} + plain.offsetY;
        if (Fits(left) && Fits(right) && Fits(top) && Fits(bottom)) {
            FUZZ_REQUIRE(s.rect.left == left && s.rect.right == right && s.rect.top == top && s.rect.bottom == bottom);
        }
    }
}

// Outputs are written between quotes without escaping, so one holding a quote (or a
// zero byte, which ends the reading of a line) cannot come back; nor can a key whose
// quoted outputs no longer fit the reader's 4096-byte line buffer.
bool OutputsSurviveSave(const KeyEntry& key)
{
    size_t saved = KEY_OUTPUT_COUNT - 1; // the commas between them
    for (const std::string& output : key.outputs) {
        if (output.find('"') != std::string::npos || output.find('\0') != std::string::npos) {
            return false;
        }
        saved += QuoteField(output).size();
    }
    return saved <= KEY_OUTPUT_BUFFER;
}

void CheckSaveAndReload(const CKeyLayout& layout)
{
    const std::string saved = layout.SaveToText();
    auto reloaded = std::make_unique<CKeyLayout>();
    reloaded->LoadFromText(saved, false);

    // Numbers always come back: every key line starts with its four numbers.
    FUZZ_REQUIRE(SameHeader(layout, *reloaded));
    FUZZ_REQUIRE(reloaded->keyCount == layout.keyCount);
    FUZZ_REQUIRE(reloaded->keyArea == layout.keyArea);
    bool allSurvive = true;
    for (int k = 0; k < layout.keyCount; ++k) {
        const KeyEntry& before = layout.keys[static_cast<size_t>(k)];
        const KeyEntry& after = reloaded->keys[static_cast<size_t>(k)];
        FUZZ_REQUIRE(after.rect == before.rect);
        if (OutputsSurviveSave(before)) {
            FUZZ_REQUIRE(after.outputs == before.outputs);
        } else {
            allSurvive = false;
        }
    }
    if (allSurvive) {
        FUZZ_REQUIRE(reloaded->SaveToText() == saved);
    }
}

} // namespace
} // namespace softkey

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace softkey;
    if (size > INPUT_LIMIT) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    auto plain = std::make_unique<CKeyLayout>();
    plain->LoadFromText(text, false);
    CheckLoaded(*plain);

    auto shifted = std::make_unique<CKeyLayout>();
    shifted->LoadFromText(text, true);
    CheckLoaded(*shifted);
    CheckOffsets(*plain, *shifted);

    const std::unique_ptr<CKeyLayout> copy = plain->Clone();
    FUZZ_REQUIRE(SameLayout(*copy, *plain));

    // Reading over a layout that already holds this very text ends where a fresh
    // reading does: nothing of the earlier state may show through.
    copy->LoadFromText(text, true);
    FUZZ_REQUIRE(SameLayout(*copy, *shifted));

    CheckSaveAndReload(*plain);
    CheckSaveAndReload(*shifted);
    return 0;
}
