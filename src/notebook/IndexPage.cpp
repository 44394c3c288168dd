// The index of a notebook.
#include "notebook/IndexPage.h"

#include "notebook/ManifestNames.h"
#include "notebook/NotebookDates.h"
#include "notebook/NotebookTexts.h"
#include "notebook/PageSummary.h"
#include "notebook/SiteMarkup.h"
#include "notebook/SitePaths.h"
#include "page/PageMarkup.h"
#include "platform/Texts.h"

#include <algorithm>

namespace softkey {

namespace {

// How many characters of an entry's text the index shows.
constexpr size_t EXCERPT_CHARACTERS = 80;
// How many its small picture shows of a page without pictures.
constexpr size_t THUMB_CHARACTERS = 30;

constexpr const char* INDEX_STYLE =
    ".search{display:block;width:100%;margin:8px 0 4px;padding:8px 10px;font:inherit;color:inherit;"
    "background:var(--card);border:1px solid var(--line);border-radius:8px}\n"
    ".day h2{font-size:1rem;margin:20px 0 6px;color:var(--muted)}\n"
    ".entries{list-style:none;margin:0;padding:0}\n"
    ".entries li{border-top:1px solid var(--line)}\n"
    ".entry{display:flex;gap:12px;padding:10px 0;color:inherit;text-decoration:none;min-width:0}\n"
    "a.entry:hover .title{text-decoration:underline}\n"
    ".thumb{flex:none;width:96px;height:72px;display:flex;align-items:center;justify-content:center;"
    "overflow:hidden;background:var(--card);border-radius:6px}\n"
    ".thumb img{width:100%;height:100%;object-fit:cover;object-position:left top}\n"
    ".thumb-text{padding:4px 6px;font-size:.75rem;line-height:1.35;overflow:hidden;align-items:flex-start;"
    "justify-content:flex-start}\n"
    ".summary{flex:1;min-width:0}\n"
    ".title{font-weight:bold;display:block;overflow:hidden;text-overflow:ellipsis;white-space:nowrap}\n"
    ".summary time{color:var(--muted);font-size:.85rem}\n"
    ".excerpt{display:block;color:var(--muted);font-size:.9rem;overflow:hidden;max-height:3.2em}\n"
    ".invalid .title{color:var(--muted)}\n";

// Filters the entries by the words in the box, and the box starts with ?q=.
constexpr const char* SEARCH_SCRIPT =
    "(function () {\n"
    "  var box = document.getElementById('search');\n"
    "  var entries = document.querySelectorAll('li[data-search]');\n"
    "  var days = document.querySelectorAll('section.day');\n"
    "  var none = document.getElementById('no-match');\n"
    "  function fold(text) {\n"
    "    return text.normalize('NFKC').toUpperCase().toLowerCase().normalize('NFKC');\n"
    "  }\n"
    "  var texts = [];\n"
    "  for (var i = 0; i < entries.length; i++) texts.push(fold(entries[i].getAttribute('data-search')));\n"
    "  function filter() {\n"
    "    var words = fold(box.value).split(/\\s+/).filter(function (w) { return w.length > 0; });\n"
    "    var shown = 0;\n"
    "    for (var i = 0; i < entries.length; i++) {\n"
    "      var match = words.every(function (w) { return texts[i].indexOf(w) >= 0; });\n"
    "      entries[i].hidden = !match;\n"
    "      if (match) shown++;\n"
    "    }\n"
    "    for (var d = 0; d < days.length; d++) days[d].hidden = !days[d].querySelector('li:not([hidden])');\n"
    "    none.hidden = shown > 0 || entries.length === 0;\n"
    "  }\n"
    "  var asked = new URLSearchParams(location.search).get('q');\n"
    "  if (asked) box.value = asked;\n"
    "  filter();\n"
    "  box.addEventListener('input', function () {\n"
    "    filter();\n"
    "    try {\n"
    "      history.replaceState(null, '', box.value ? '?q=' + encodeURIComponent(box.value) : location.pathname);\n"
    "    } catch (e) {}\n"
    "  });\n"
    "})();\n";

std::string EntryMarkup(const ManifestEntry& entry, PictureFormat format)
{
    // Each entry becomes one list item whose data-search attribute the page's script reads;
    // entries that are not converted get a plain div with their state's label and reason, while
    // converted ones get a link to their page with a small picture or the start of their text.
    const LocalTime time = ToLocalTime(entry.mtime);
    // The datetime attribute takes the machine form of the local time, and the shown text takes
    // only the clock time, because the date is already in the day heading that WriteIndexPage
    // writes above the entry.
    const std::string timeMarkup = "<time datetime=\"" + MachineTime(time) + "\">" + ClockTime(time) + "</time>";
    // The path and the text are joined by a newline and escaped, so the attribute ends only at its
    // closing quote; the script reads it back with getAttribute, which returns the unescaped text.
    const std::string search = EscapeHtml(entry.ink + "\n" + entry.text);
    // ENTRY_INVALID and ENTRY_FAILED have no page to link to, so the markup is a div rather than
    // an a, and the label and reason come from ENTRY_STATES.
    if (entry.state != ENTRY_CONVERTED) {
        return "<li class=\"invalid\" data-search=\"" + search + "\"><div class=\"entry\">" +
               "<span class=\"thumb thumb-text\">" + EntryStateLabel(entry.state) +
               "</span><span class=\"summary\"><span class=\"title\">" + EscapeHtml(entry.ink) + "</span>" +
               timeMarkup + "<span class=\"excerpt\">" + EntryStateReason(entry.state) + "</span></span></div></li>\n";
    }
    std::string thumb;
    // The picture numbered 1 is linked relative to the index file; the width and height come from
    // firstPicture, so the browser can lay the item out before the lazy image loads.
    if (entry.pictures > 0) {
        thumb = "<span class=\"thumb\"><img src=\"" + LinkBetween(INDEX_FILE, PictureFileOf(entry.ink, 1, format)) +
                "\" width=\"" + std::to_string(entry.firstPicture.width) + "\" height=\"" +
                std::to_string(entry.firstPicture.height) + "\" alt=\"\" loading=\"lazy\"></span>";
    } else {
        // A page with no pictures shows its first THUMB_CHARACTERS (30) characters of text in
        // place of a picture.
        thumb = "<span class=\"thumb thumb-text\">" + EscapeHtml(TextStart(entry.text, THUMB_CHARACTERS)) + "</span>";
    }
    // The title is the first line: the excerpt goes on after it.
    std::string_view rest = entry.text;
    // The excerpt starts after the first place the title appears in the text. For text
    // "Shopping\nmilk eggs" and title "Shopping", rest is "\nmilk eggs". When the title is empty
    // or not found, the whole text is used.
    if (!entry.title.empty()) {
        const size_t title = rest.find(entry.title);
        rest = title == std::string_view::npos ? rest : rest.substr(title + entry.title.size());
    }
    return "<li data-search=\"" + search + "\"><a class=\"entry\" href=\"" +
           LinkBetween(INDEX_FILE, PageFileOf(entry.ink)) + "\">" + thumb +
           "<span class=\"summary\"><span class=\"title\">" + EscapeHtml(EntryTitle(entry)) + "</span>" + timeMarkup +
           "<span class=\"excerpt\">" + EscapeHtml(TextStart(rest, EXCERPT_CHARACTERS)) + "</span></span></a></li>\n";
}

} // namespace

// The pointers point into entries, so they stay valid only while that vector is not changed or
// resized.
std::vector<const ManifestEntry*> IndexOrder(const std::vector<ManifestEntry>& entries)
{
    std::vector<const ManifestEntry*> ordered;
    ordered.reserve(entries.size());
    for (const ManifestEntry& entry : entries) {
        ordered.push_back(&entry);
    }
    // Newer mtime comes first, and equal times are ordered by ink path ascending, so the result
    // does not depend on the input order. For a at 10 s, c at 20 s and b at 20 s, the order is b,
    // c, a.
    std::sort(ordered.begin(), ordered.end(), [](const ManifestEntry* a, const ManifestEntry* b) {
        return a->mtime != b->mtime ? a->mtime > b->mtime : a->ink < b->ink;
    });
    return ordered;
}

std::string EntryTitle(const ManifestEntry& entry)
{
    // An entry with no typed first line shows its ink file's stem instead.
    if (!entry.title.empty()) {
        return entry.title;
    }
    return ImageStemOf(entry.ink);
}

// The head, then one section for each run of entries on the same local day, then the end are
// written as separate pieces, and the first failed write returns false. A day stays in one section
// only while its entries come one after another, as IndexOrder's newest-first order makes them.
bool WriteIndexPage(const std::string& title, const std::vector<const ManifestEntry*>& ordered, PictureFormat format,
                    IByteSink& out)
{
    // The title is escaped in both the title element and the h1; the style is SiteStyle() followed
    // by INDEX_STYLE.
    const std::string head = "<!DOCTYPE html>\n"
                             "<html lang=\"ja\">\n"
                             "<head>\n"
                             "<meta charset=\"utf-8\">\n"
                             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                             "<title>" +
                             EscapeHtml(title) + "</title>\n<style>\n" + SiteStyle() + INDEX_STYLE +
                             "</style>\n</head>\n<body>\n<header class=\"notebook-header\"><h1>" + EscapeHtml(title) +
                             "</h1><input class=\"search\" type=\"search\" id=\"search\" name=\"q\" placeholder=\"" +
                             texts::NOTEBOOK_SEARCH_HINT + "\" aria-label=\"" + texts::NOTEBOOK_SEARCH +
                             "\" autocomplete=\"off\"></header>\n<main>\n";
    if (!out.Write(head)) {
        return false;
    }
    // The value -1 means no section is open yet, and it also tells the end whether any entry was
    // written.
    int day = -1;
    for (const ManifestEntry* entry : ordered) {
        const LocalTime time = ToLocalTime(entry->mtime);
        if (time.DayNumber() != day) {
            // The previous day's list and section are closed before the next day's are opened.
            if (day != -1 && !out.Write("</ul>\n</section>\n")) {
                return false;
            }
            day = time.DayNumber();
            if (!out.Write("<section class=\"day\">\n<h2>" + JapaneseDay(time) + "</h2>\n<ul class=\"entries\">\n")) {
                return false;
            }
        }
        if (!out.Write(EntryMarkup(*entry, format))) {
            return false;
        }
    }
    // With no entries, no section is open, so the NOTEBOOK_EMPTY paragraph replaces the closing
    // tags. The no-match paragraph starts hidden. The script comes last so that every element it
    // looks up already exists when it runs.
    const std::string end =
        (day != -1 ? std::string("</ul>\n</section>\n") : std::string("<p>") + texts::NOTEBOOK_EMPTY + "</p>\n") +
        "</main>\n<p id=\"no-match\" hidden>" + texts::NOTEBOOK_NO_MATCH + "</p>\n<script>\n" + SEARCH_SCRIPT +
        "</script>\n</body>\n</html>\n";
    return out.Write(end);
}

} // namespace softkey
