// Stroke pages for the tests of what a page shows: taps on a column of keys that type
// what the test says, and handwritten strokes away from them.
#pragma once

#include "TestSupport.h"

#include "strokes/StrokePage.h"

#include <memory>
#include <string>
#include <vector>

namespace softkey::test {

// Keys along y on the band of x 1000 to 2000, key k from y 1000 + 1000 k and 1000 units
// high, each typing outputs[k] in every mode and gesture; text in fontSize points.
inline std::unique_ptr<CKeyLayout> ColumnLayout(const std::vector<std::string>& outputs, int fontSize)
{
    auto layout = std::make_unique<CKeyLayout>();
    for (size_t k = 0; k < outputs.size(); ++k) {
        KeyEntry& key = layout->keys[k];
        key.rect = Rect{1000, static_cast<int32_t>(1000 + 1000 * k), 2000, static_cast<int32_t>(2000 + 1000 * k)};
        key.outputs.fill(outputs[k]);
        layout->keyArea = UnionRect(layout->keyArea, key.rect);
    }
    layout->keyCount = static_cast<int32_t>(outputs.size());
    layout->fontSize = fontSize;
    layout->imageDivisor = 10;
    return layout;
}

// A tap on key k of a column layout.
inline PointList& TapKey(PointList& points, int k)
{
    return points.Tap(1500, 1500 + 1000 * k);
}

// A handwritten stroke from (5000, 5000 + shift) to (5500, 5600 + shift): one group.
inline PointList& Handwriting(PointList& points, int shift = 0)
{
    return points.Trace({{5000, 5000 + shift}, {5500, 5600 + shift}});
}

} // namespace softkey::test
