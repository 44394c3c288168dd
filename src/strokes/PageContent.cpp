// Building a page's items from its strokes: backspaces, text, line breaks and pictures.
#include "strokes/PageContent.h"

#include "strokes/KeyText.h"

namespace softkey {

namespace {

// Backspace works on whole key strokes: it removes everything the nearest earlier active
// key stroke would have produced, and itself. Handwriting is never removed. Returns, for
// each stroke, the key stroke a <BS> key removed (-1 for none, -2 for other strokes).
std::vector<int> ApplyBackspaces(const CKeyLayout& layout, std::vector<std::unique_ptr<CStrokes>>& strokes)
{
    std::vector<int> removed(strokes.size(), -2);
    TypingState typing;
    for (size_t k = 0; k < strokes.size(); ++k) {
        auto* key = dynamic_cast<CKbStrokes*>(strokes[k].get());
        if (!key || !key->active) {
            continue;
        }
        if (GetKeyText(layout, typing, *key) != "<BS>") {
            continue;
        }
        removed[k] = -1;
        for (size_t j = k; j-- > 0;) {
            if (IsKbStroke(*strokes[j]) && strokes[j]->active) {
                strokes[j]->active = false;
                removed[k] = static_cast<int>(j);
                break;
            }
        }
        key->active = false;
    }
    return removed;
}

// The nearest earlier group, shown with a picture of its own, whose bounds hold the
// centre of group `index`; -1 when there is none. A group that opens the page may be a
// target too.
int FindReuseTarget(const std::vector<std::unique_ptr<CStrokes>>& strokes, size_t index)
{
    const Point centre = strokes[index]->GetCenter();
    for (size_t j = index; j-- > 0;) {
        const CStrokes& group = *strokes[j];
        if (!IsKbStroke(group) && group.active && !group.reuseRef && group.GetBounds().Contains(centre.x, centre.y)) {
            return static_cast<int>(j);
        }
    }
    return -1;
}

} // namespace

PageContent BuildPageContent(const CKeyLayout& layout, std::vector<std::unique_ptr<CStrokes>>& strokes)
{
    const std::vector<int> removed = ApplyBackspaces(layout, strokes);

    PageContent items;
    std::vector<int> pictureOf(strokes.size(), 0); // the picture number a group was given
    int pictures = 0;
    bool reusePending = false;
    TypingState typing;
    for (size_t i = 0; i < strokes.size(); ++i) {
        CStrokes& stroke = *strokes[i];
        PageItem item;
        item.stroke = static_cast<int>(i);
        if (removed[i] != -2) {
            item.kind = ITEM_BACKSPACE;
            item.source = removed[i];
            items.push_back(std::move(item));
            continue;
        }
        if (!stroke.active) {
            continue;
        }
        if (auto* key = dynamic_cast<CKbStrokes*>(&stroke)) {
            reusePending = false;
            std::string text = GetKeyText(layout, typing, *key);
            if (text == "<BR>") {
                item.kind = ITEM_LINE_BREAK;
            } else if (text == "<REUSE>") {
                item.kind = ITEM_REUSE_MARK;
                reusePending = true;
            } else {
                item.kind = ITEM_TEXT;
                item.text = std::move(text);
                item.fontSize = layout.fontSize;
            }
            items.push_back(std::move(item));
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
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace softkey
