// The entries with pages in the index's order, where each page finds its neighbours: the
// pages before and after it.
#pragma once

#include "notebook/IndexPage.h"
#include "notebook/Manifest.h"
#include "notebook/SiteMarkup.h"
#include "notebook/SitePaths.h"

#include <cstdint>
#include <vector>

namespace softkey {

// Entries are known by their place in the vector, which must outlive the order.
class PageOrder {
public:
    // The entries converted have pages, and so have those at the places in converting,
    // which will have once converted.
    explicit PageOrder(const std::vector<ManifestEntry>& entries, const std::vector<size_t>& converting = {})
        : all(entries)
    {
        std::vector<bool> withPage(entries.size(), false);
        for (size_t i = 0; i < entries.size(); ++i) {
            withPage[i] = entries[i].state == ENTRY_CONVERTED;
        }
        for (const size_t i : converting) {
            withPage[i] = true;
        }
        place.assign(entries.size(), NONE);
        for (const ManifestEntry* entry : IndexOrder(entries)) {
            const size_t index = static_cast<size_t>(entry - entries.data());
            if (withPage[index]) {
                place[index] = pages.size();
                pages.push_back(index);
            }
        }
    }

    PageNeighbours Of(size_t entry) const
    {
        PageNeighbours n;
        const size_t at = place[entry];
        if (at != NONE && at > 0) {
            n.previous = PageFileOf(all[pages[at - 1]].ink);
        }
        if (at != NONE && at + 1 < pages.size()) {
            n.next = PageFileOf(all[pages[at + 1]].ink);
        }
        return n;
    }

private:
    static constexpr size_t NONE = SIZE_MAX;
    const std::vector<ManifestEntry>& all;
    std::vector<size_t> pages; // entries in the index's order
    std::vector<size_t> place; // each entry's place in pages, or NONE
};

} // namespace softkey
