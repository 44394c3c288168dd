// Building a page's items from its strokes: backspaces, text, line breaks and pictures.
#include "strokes/PageContent.h"

#include "keyboard/KeyToken.h"
#include "strokes/KeyText.h"

namespace softkey {

namespace {

void SetReading(PageItem& item, const KeyReading& reading)
{
    item.key = reading.key;
    item.gesture = reading.gesture;
    item.output = reading.Output();
    item.text = reading.Text();
}

// Backspace works on whole key strokes: it removes everything the nearest earlier active
// key stroke would have produced, and itself. Handwriting is never removed. Fills in the
// items of the <BS> keys and of the strokes they removed.
void ApplyBackspaces(const CKeyLayout& layout, std::vector<std::unique_ptr<CStrokes>>& strokes, PageContent& items)
{
    std::vector<KeyReading> readings(strokes.size());
    TypingState typing;
    for (size_t k = 0; k < strokes.size(); ++k) {
        CKbStrokes* key = AsKeyStroke(*strokes[k]);
        if (!key || !key->active) {
            continue;
        }
        readings[k] = ReadKey(layout, typing, *key);
        if (readings[k].token != KeyToken::Backspace) {
            continue;
        }
        PageItem& item = items[k];
        item.kind = ITEM_BACKSPACE;
        for (size_t j = k; j-- > 0;) {
            if (strokes[j]->IsKeyStroke() && strokes[j]->active) {
                strokes[j]->active = false;
                item.source = static_cast<int>(j);
                items[j].kind = ITEM_REMOVED;
                items[j].source = static_cast<int>(k);
                SetReading(items[j], readings[j]);
                break;
            }
        }
        key->active = false;
        SetReading(item, readings[k]);
    }
}

// The nearest earlier group, shown with a picture of its own, whose bounds hold the
// centre of group `index` (a centre on the right or bottom edge, level with the group's
// outermost points, is not held); -1 when there is none. A group that opens the page may
// be a target too.
int FindReuseTarget(const std::vector<std::unique_ptr<CStrokes>>& strokes, size_t index)
{
    const Point centre = strokes[index]->GetCenter();
    for (size_t j = index; j-- > 0;) {
        const CStrokes& group = *strokes[j];
        if (!group.IsKeyStroke() && group.active && !group.reuseRef && group.GetBounds().Contains(centre.x, centre.y)) {
            return static_cast<int>(j);
        }
    }
    return -1;
}

} // namespace

PageContent BuildPageContent(const CKeyLayout& layout, std::vector<std::unique_ptr<CStrokes>>& strokes)
{
    PageContent items(strokes.size());
    for (size_t i = 0; i < strokes.size(); ++i) {
        items[i].stroke = static_cast<int>(i);
        // Strokes inactive before the backspaces are the corner taps of the key grid.
        if (!strokes[i]->active) {
            items[i].kind = ITEM_ALIGNMENT;
        }
    }
    ApplyBackspaces(layout, strokes, items);

    std::vector<int> pictureOf(strokes.size(), 0); // the picture number a group was given
    int pictures = 0;
    bool reusePending = false;
    TypingState typing;
    for (size_t i = 0; i < strokes.size(); ++i) {
        CStrokes& stroke = *strokes[i];
        if (!stroke.active) {
            continue;
        }
        PageItem& item = items[i];
        if (CKbStrokes* key = AsKeyStroke(stroke)) {
            reusePending = false;
            const KeyReading reading = ReadKey(layout, typing, *key);
            SetReading(item, reading);
            if (reading.token == KeyToken::LineBreak) {
                item.kind = ITEM_LINE_BREAK;
            } else if (reading.token == KeyToken::Reuse) {
                item.kind = ITEM_REUSE_MARK;
            } else {
                item.kind = ITEM_TEXT;
                item.fontSize = layout.fontSize;
            }
            reusePending = item.kind == ITEM_REUSE_MARK;
            continue;
        }

        if (reusePending) {
            reusePending = false;
            stroke.reuseRef = true;
            const int target = FindReuseTarget(strokes, i);
            item.kind = target < 0 ? ITEM_REUSE_MISSING : ITEM_REUSE;
            item.source = target;
            item.picture = target < 0 ? 0 : pictureOf[static_cast<size_t>(target)];
        } else {
            item.kind = ITEM_PICTURE;
            item.picture = ++pictures;
            pictureOf[i] = item.picture;
        }
    }
    return items;
}

} // namespace softkey
