// The style and page header of a notebook.
#include "notebook/SiteMarkup.h"

#include "notebook/NotebookTexts.h"
#include "notebook/SitePaths.h"
#include "page/PageMarkup.h"

namespace softkey {

const char* SiteStyle()
{
    // The dark scheme only swaps the custom properties, and only PNG sources are inverted there.
    // The .off rule mutes the placeholder that PageHeader writes for a missing neighbour.
    return ":root{color-scheme:light dark;--fg:#111;--bg:#fff;--muted:#5f6368;--line:#dadce0;--link:#1a57c4;"
           "--card:#f6f7f9}\n"
           "@media (prefers-color-scheme:dark){:root{--fg:#e8e8e8;--bg:#121212;--muted:#9aa0a6;--line:#3c4043;"
           "--link:#8ab4f8;--card:#1e1f21}img[src$=\".png\"]{filter:invert(1)}}\n"
           "*{box-sizing:border-box}\n"
           "html{-webkit-text-size-adjust:100%;text-size-adjust:100%}\n"
           "body{margin:0 auto;padding:0 12px 32px;max-width:52rem;background:var(--bg);color:var(--fg);"
           "font-family:system-ui,sans-serif;line-height:1.6;overflow-wrap:anywhere}\n"
           "a{color:var(--link)}\n"
           "img{max-width:100%;height:auto;vertical-align:bottom}\n"
           ".notebook-header{border-bottom:1px solid var(--line);margin:0 0 16px;padding:8px 0}\n"
           ".notebook-header nav{display:flex;flex-wrap:wrap;gap:4px 20px}\n"
           ".notebook-header h1{font-size:1.35rem;line-height:1.3;margin:6px 0 2px}\n"
           ".notebook-header p{margin:0;color:var(--muted);font-size:.9rem}\n"
           ".notebook-header .off{color:var(--muted)}\n";
}

std::string PageHeader(const std::string& pageFile, const std::string& title, const LocalTime& time,
                       const PageNeighbours& neighbours)
{
    // An empty target gives a muted span instead of a link, so the first and last pages keep the
    // same three nav items.
    const auto link = [&](const std::string& target, const char* rel, const char* text) {
        if (target.empty()) {
            return std::string("<span class=\"off\">") + text + "</span>";
        }
        // The href is relative to pageFile. From "a/b.ink.html" to "c.ink.html", no folder is
        // shared, one '/' in "a/" gives "../", and the link is "../c.ink.html".
        return "<a href=\"" + LinkBetween(pageFile, target) + "\" rel=\"" + rel + "\">" + text + "</a>";
    };
    // The block must begin with PAGE_HEADER_START and end with PAGE_HEADER_END, since SetHeader
    // finds and replaces the header by them. The title is HTML-escaped, so no title can close the
    // block early.
    return std::string(PAGE_HEADER_START) + "<nav><a href=\"" + LinkBetween(pageFile, INDEX_FILE) + "\">" +
           texts::NOTEBOOK_TO_INDEX + "</a>" + link(neighbours.previous, "prev", texts::NOTEBOOK_PREVIOUS) +
           link(neighbours.next, "next", texts::NOTEBOOK_NEXT) + "</nav><h1>" + EscapeHtml(title) +
           "</h1><p><time datetime=\"" + MachineTime(time) + "\">" + JapaneseDay(time) + " " + ClockTime(time) +
           "</time></p>" + PAGE_HEADER_END;
}

} // namespace softkey
