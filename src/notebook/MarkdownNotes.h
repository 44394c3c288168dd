// A notebook as Markdown notes, for the note apps that read them: one note per page and an
// index of the notes. A note begins with YAML front matter (title, date, source, pictures);
// then come the typed text, its line breaks kept as hard breaks, and the pictures as image
// links to the files beside the note. Every character Markdown would read as markup is
// escaped, so that the note shows the text exactly as it was typed.
#pragma once

#include "notebook/Manifest.h"
#include "page/HtmlPageWriter.h"
#include "strokes/StrokePage.h"

#include <string>
#include <string_view>
#include <vector>

namespace softkey {

inline constexpr const char* MARKDOWN_INDEX_FILE = "index.md";

// What a note's front matter says.
struct NoteFacts {
    std::string title;
    std::string date;   // ISO 8601 with the offset from UTC
    std::string source; // the ink file's path under the ink folder, names joined by '/'
};

// Writes the note of page into out and lists its pictures (of format, named after
// imageBase, relative to the note) in pictures. False when out failed.
bool WriteMarkdownNote(const CStrokePage& page, const NoteFacts& facts, const std::string& imageBase,
                       PictureFormat format, IByteSink& out, std::vector<PagePicture>& pictures);

// The index of the notes: the title, then the ordered entries under their days, each a
// link to its note (noteFileOf gives a note's path relative to the notes' folder) with its
// time; an entry without a note is listed as such, without a link. Each entry is one item
// of the list whatever its title or file name holds: line ends and other control
// characters in them show as blanks.
bool WriteMarkdownIndex(const std::string& title, const std::vector<const ManifestEntry*>& ordered,
                        std::string (*noteFileOf)(const std::string& ink), IByteSink& out);

// One line of text as Markdown shows it as text: ASCII punctuation that can start or end
// markup escaped with a backslash, blanks at either end as character references (which no
// reader strips).
std::string EscapeMarkdownLine(std::string_view line);

// text as a double-quoted YAML string.
std::string YamlString(std::string_view text);

} // namespace softkey
