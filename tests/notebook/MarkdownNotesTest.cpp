// A notebook's Markdown notes: the exact notes and index of a small ink folder, text that
// Markdown would read as markup shown as typed (rendered with cmark), front matter that
// YAML reads, and updates that rewrite only what changed and keep notes edited by hand.
#include "NotebookFixture.h"

#include "notebook/MarkdownNotes.h"
#include "notebook/Notebook.h"
#include "notebook/NotebookTexts.h"
#include "notebook/SitePaths.h"
#include "platform/Files.h"
#include "testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>

namespace softkey {
namespace {

namespace fs = std::filesystem;

// What a command prints for input on its standard input; nothing when it failed.
std::optional<std::string> Filter(const std::string& command, const std::string& input)
{
    // The input goes through a file in the current directory, redirected into the command by the
    // shell, because the pipe opened here only reads the command's output. Each call overwrites
    // the same file.
    test::WriteFile("filter-input.txt", input);
    FILE* pipe = popen((command + " < filter-input.txt").c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    // fread returns 0 at the end of the output or on an error, which ends the loop. Output is
    // appended in chunks of up to 4096 bytes.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    // pclose gives the command's exit status. Any nonzero status yields nullopt even when the
    // command printed something, so callers see no output from a failed command.
    return pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

// dir is declared first, so it is built before the other members and torn down after them. The
// relative paths "ink", "site" and "notes" used below are resolved against the current directory.
class MarkdownNotes : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder written here is the one that NotesAndIndexOfAFolder expects: bad.ink,
        // day1/old.ink, new.ink and pic.ink.
        test::WriteNotebookFolder();
        layout.LoadFromText(test::NotebookLayoutText(), true);
        settings.inkFolder = "ink";
        settings.siteFolder = "site";
        // The title holds an ampersand and non-ASCII text, so the index heading shows both its
        // escaping ("\\&") and that the other characters are kept.
        settings.title = "買い物 & メモ";
        settings.layoutHash = "layout-1";
    }

    // Messages and lines are cleared first, so each test's expectations see only what this one
    // update reported.
    NotebookUpdate Update()
    {
        platform.messages.clear();
        lines.clear();
        NotebookHooks hooks;
        // Each change becomes "label ink page". An entry without a note has an empty page, which
        // leaves a trailing blank, as in "不正ファイル bad.ink ".
        hooks.changed = [this](const NotebookChange& change) {
            lines.push_back(std::string(ChangeStateLabel(change.state)) + " " + change.ink + " " + change.page);
        };
        return UpdateNotes(settings, "notes", layout, platform, hooks);
    }

    test::ScopedTempDir dir;
    CKeyLayout layout;
    NotebookSettings settings;
    ScriptedPlatform platform;
    std::vector<std::string> lines;
};

TEST_F(MarkdownNotes, NotesAndIndexOfAFolder)
{
    // ok is false because bad.ink cannot be read, yet the three other files are still converted
    // and reported. An invalid file does not stop the update.
    EXPECT_FALSE(Update().ok); // bad.ink
    EXPECT_EQ(lines, (std::vector<std::string>{"不正ファイル bad.ink ", "変換済み day1/old.ink day1/old.ink.md",
                                               "変換済み new.ink new.ink.md", "変換済み pic.ink pic.ink.md"}));
    // The title comes from the typed text. Body lines are joined by a backslash hard break, and
    // the last line ends with a plain newline. The date carries an explicit +00:00 offset.
    EXPECT_EQ(test::ReadFile("notes/new.ink.md"), "---\n"
                                                  "title: \"Shop\"\n"
                                                  "date: 2026-12-17T14:05:00+00:00\n"
                                                  "source: \"new.ink\"\n"
                                                  "pictures: 0\n"
                                                  "---\n"
                                                  "\n"
                                                  "Shop\\\n"
                                                  "ＭＩＬＫ\n");
    // In the quoted YAML title, <b>&c stays as typed. In the body, each of <, > and & gets a
    // backslash so Markdown shows it literally.
    EXPECT_EQ(test::ReadFile("notes/day1/old.ink.md"), "---\n"
                                                       "title: \"teaa<b>&c\"\n"
                                                       "date: 2026-12-16T09:00:00+00:00\n"
                                                       "source: \"day1/old.ink\"\n"
                                                       "pictures: 0\n"
                                                       "---\n"
                                                       "\n"
                                                       "teaa\\<b\\>\\&c\n");
    // pic.ink has no typed text, so its title falls back to the file name. Its one picture is
    // copied under pic.ink.files and linked with a numbered alt text.
    EXPECT_EQ(test::ReadFile("notes/pic.ink.md"), "---\n"
                                                  "title: \"pic.ink\"\n"
                                                  "date: 2026-12-17T10:30:00+00:00\n"
                                                  "source: \"pic.ink\"\n"
                                                  "pictures: 1\n"
                                                  "---\n"
                                                  "\n"
                                                  "![手書き 1](pic.ink.files/pic.ink.1.svg)\n");
    EXPECT_TRUE(fs::is_regular_file("notes/pic.ink.files/pic.ink.1.svg"));
    // Days run newest first, and times within a day run newest first: the 17th lists 14:05 before
    // 10:30, then come the 16th and the 15th. The invalid file is listed without a link, followed
    // by its reason.
    EXPECT_EQ(test::ReadFile("notes/index.md"), "# 買い物 \\& メモ\n"
                                                "\n"
                                                "## 2026年12月17日(木)\n"
                                                "\n"
                                                "- 14:05 [Shop](new.ink.md)\n"
                                                "- 10:30 [pic.ink](pic.ink.md)\n"
                                                "\n"
                                                "## 2026年12月16日(水)\n"
                                                "\n"
                                                "- 09:00 [teaa\\<b\\>\\&c](day1/old.ink.md)\n"
                                                "\n"
                                                "## 2026年12月15日(火)\n"
                                                "\n"
                                                "- 08:00 bad.ink (インクファイルとして読めません。)\n");
}

// Lines that Markdown would read as headings, lists, quotes, code, emphasis, links, HTML
// or entities come out of cmark as typed, line for line.
TEST(MarkdownText, CmarkShowsEveryLineAsTyped)
{
#ifndef SOFTKEY_CMARK
    GTEST_SKIP() << "cmark was not found when the build was configured";
#else
    // The temporary directory holds the filter-input.txt that Filter writes.
    test::ScopedTempDir dir;
    const std::vector<std::string> typed = {"# not a heading",
                                            "1. not a list",
                                            "2) nor this",
                                            "- nor",
                                            "+ this",
                                            "* or this",
                                            "> no quote",
                                            "    not code",
                                            "*a* _b_ `c` **d**",
                                            "[link](http://example.com) ![x](y.png)",
                                            "<b>bold</b> &amp; &copy;",
                                            "a\\b\\",
                                            "===",
                                            "---",
                                            "| a | b |",
                                            "~~struck~~ $x^2$ {y}",
                                            "trailing blanks  ",
                                            "\tTab",
                                            "ＭＩＬＫ　全角 ＃ ＊"};
    std::string markdown;
    for (size_t i = 0; i < typed.size(); ++i) {
        // Every line but the last ends with a backslash hard break, so all lines form one
        // paragraph. The last line gets only a newline. For example, lines "a" and "b" give
        // "a\\\nb\n".
        markdown += EscapeMarkdownLine(typed[i]) + (i + 1 < typed.size() ? "\\\n" : "\n");
    }
    // SOFTKEY_CMARK is the cmark command found when the build was configured. It turns the
    // Markdown on standard input into HTML.
    const std::optional<std::string> html = Filter(SOFTKEY_CMARK, markdown);
    ASSERT_TRUE(html) << markdown;
    // One paragraph, its lines parted by hard breaks; the text back from HTML.
    std::string text = *html;
    ASSERT_TRUE(text.starts_with("<p>") && text.ends_with("</p>\n")) << text;
    // This drops the leading "<p>" (3 characters) and the trailing "</p>\n" (5 characters), hence
    // size minus 8.
    text = text.substr(3, text.size() - 8);
    std::string plain;
    // Each break becomes a newline and each reference is decoded once. "&amp;amp;" therefore
    // becomes "&amp;", which is what a typed "&amp;" must come back as.
    for (size_t i = 0; i < text.size();) {
        static const std::pair<std::string_view, std::string_view> references[] = {
            {"<br />\n", "\n"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}};
        bool replaced = false;
        for (const auto& [from, to] : references) {
            if (std::string_view(text).substr(i).starts_with(from)) {
                plain += to;
                i += from.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            plain += text[i++];
        }
    }
    std::string expected;
    for (size_t i = 0; i < typed.size(); ++i) {
        // The expected text joins the typed lines with newlines and has no final newline, matching
        // the paragraph's content once its closing tag is stripped.
        expected += typed[i] + (i + 1 < typed.size() ? "\n" : "");
    }
    EXPECT_EQ(plain, expected) << markdown;
#endif
}

#ifdef SOFTKEY_CMARK
// Text of HTML as a reader sees it: cmark's character references decoded.
std::string HtmlText(std::string_view html)
{
    // This table is the one from the test above without the line break, since index items hold no
    // hard breaks.
    static const std::pair<std::string_view, std::string_view> references[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}};
    std::string text;
    for (size_t i = 0; i < html.size();) {
        bool replaced = false;
        for (const auto& [from, to] : references) {
            if (html.substr(i).starts_with(from)) {
                text += to;
                i += from.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            text += html[i++];
        }
    }
    return text;
}

// The file a link names: its percent-encoded bytes decoded.
std::string PercentDecoded(std::string_view href)
{
    std::string decoded;
    for (size_t i = 0; i < href.size(); ++i) {
        // A percent sign is decoded only when two hex digits follow it and both lie inside href. A
        // lone "%" or a "%4" at the end stays as it is. For example, "%28a%29" gives "(a)".
        if (href[i] == '%' && i + 2 < href.size() && std::isxdigit(static_cast<unsigned char>(href[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(href[i + 2]))) {
            // The two hex digits give a value from 0 to 255, which is cast to a single byte.
            decoded += static_cast<char>(std::stoi(std::string(href.substr(i + 1, 2)), nullptr, 16));
            // This skips the two digits; the loop's ++i skips the percent sign itself.
            i += 2;
        } else {
            decoded += href[i];
        }
    }
    return decoded;
}
#endif

// Whatever a title or an ink file's name holds, each note is one item of the index's list,
// its link showing the title as typed (a line end as a blank) and leading to the note; a
// file that is no ink file is one item too, without a link.
TEST(MarkdownIndex, CmarkShowsOneItemPerNoteWhateverItsName)
{
#ifndef SOFTKEY_CMARK
    GTEST_SKIP() << "cmark was not found when the build was configured";
#else
    test::ScopedTempDir dir;
    // All entries get their mtime from UtcTime, and the index shows times in UTC here, so every
    // item begins "14:05 ".
    test::UseUtc();
    struct Case {
        std::string ink;
        std::string title; // empty: the note is called after its file
        std::string shown; // the item's text after its time
        EntryState state = ENTRY_CONVERTED;
    } cases[] = {
        {"plain.ink", "Shop", "Shop"},
        {"blank.ink", "one\n\ntwo", "one  two"},
        {"lines.ink", "a\r\nb\nc", "a  b c"},
        {"brackets.ink", "a] [b](c) <d> e)", "a] [b](c) <d> e)"},
        {"heading.ink", "# not a heading", "# not a heading"},
        {"dash.ink", "- not an item", "- not an item"},
        {"number.ink", "1. not a list", "1. not a list"},
        {"code.ink", "`code` ``x`` *em* _u_ **b** __c__", "`code` ``x`` *em* _u_ **b** __c__"},
        {"backslash.ink", "a\\b\\", "a\\b\\"},
        {"references.ink", "&amp; &copy; &#32;", "&amp; &copy; &#32;"},
        {"blanks.ink", "  two blanks  ", "  two blanks  "},
        {"controls.ink", "a\x01" + std::string("b\x1b[2J") + '\0' + "c", "a b [2J c"},
        {"new\n\nline.ink", "", "new  line.ink"},
        {"# [x] (y) <z> `q` *s* _t_ \\ 1. - .ink", "", "# [x] (y) <z> `q` *s* _t_ \\ 1. - .ink"},
        {"sub folder/(a) [b].ink", "", "(a) [b].ink"},
        {"- [bad]\n\n1. name.ink", "", "- [bad]  1. name.ink (インクファイルとして読めません。)", ENTRY_INVALID},
    };
    std::vector<ManifestEntry> entries;
    for (const Case& c : cases) {
        // Every entry shares one time, so all fall on one day. The test expects the items in the
        // order of cases, so the index must keep the order it is given.
        ManifestEntry& entry = entries.emplace_back();
        entry.ink = c.ink;
        entry.title = c.title;
        entry.state = c.state;
        entry.mtime = test::UtcTime(2026, 12, 17, 14, 5);
    }
    // These are pointers into entries. They stay valid because entries is not resized after this
    // point.
    std::vector<const ManifestEntry*> ordered;
    for (const ManifestEntry& entry : entries) {
        ordered.push_back(&entry);
    }
    StringSink index;
    // NoteFileOf maps an ink path to its note path. The same function is used below to check where
    // each link leads.
    ASSERT_TRUE(WriteMarkdownIndex("Notes", ordered, NoteFileOf, index));
    const std::optional<std::string> html = Filter(SOFTKEY_CMARK, index.bytes);
    ASSERT_TRUE(html) << index.bytes;

    std::vector<std::string> items;
    // Each item is the HTML between "<li>" and the next "</li>". The +4 skips the opening tag.
    for (size_t at = html->find("<li>"); at != std::string::npos; at = html->find("<li>", at + 1)) {
        const size_t end = html->find("</li>", at);
        ASSERT_NE(end, std::string::npos) << *html;
        items.push_back(html->substr(at + 4, end - at - 4));
    }
    // Matching the number of cases shows that no title or name split an item in two or merged two
    // items.
    ASSERT_EQ(items.size(), std::size(cases)) << *html;
    for (size_t i = 0; i < items.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.ink);
        const std::string& item = items[i];
        // "14:05 " is 6 characters long, which is why the rest of each item is read from offset 6.
        ASSERT_TRUE(item.starts_with("14:05 ")) << item;
        // An entry that is not converted has no link. Its text, with the reason appended, must
        // read as shown.
        if (c.state != ENTRY_CONVERTED) {
            EXPECT_EQ(HtmlText(item.substr(6)), c.shown);
            continue;
        }
        const std::string open = "<a href=\"";
        const size_t hrefEnd = item.find("\">");
        ASSERT_TRUE(item.substr(6).starts_with(open) && hrefEnd != std::string::npos && item.ends_with("</a>")) << item;
        // The href lies between `<a href="` (9 characters, starting at offset 6) and the first
        // `">`. For example, in `14:05 <a href="x">` it begins at offset 15.
        const std::string href = item.substr(6 + open.size(), hrefEnd - 6 - open.size());
        // The href is HTML-escaped over percent-encoded bytes, so it is decoded in that order
        // before being compared with the note path.
        EXPECT_EQ(PercentDecoded(HtmlText(href)), NoteFileOf(c.ink));
        // The link text runs from just past `">` up to the 4-character "</a>".
        EXPECT_EQ(HtmlText(item.substr(hrefEnd + 2, item.size() - hrefEnd - 2 - 4)), c.shown);
    }
#endif
}

// The front matter is YAML whatever the title holds.
TEST(MarkdownText, FrontMatterIsYaml)
{
#ifndef SOFTKEY_PYTHON
    GTEST_SKIP() << "Python was not found when the build was configured";
#else
    test::ScopedTempDir dir;
    const std::string title = "say \"hi\": \\ # [x] {y} - z\t'q' ＭＩＬＫ\x01";
    // Only the title goes through YamlString. The date is written as a plain timestamp with a
    // +09:00 offset, which YAML reads as a datetime.
    const std::string yaml = "title: " + YamlString(title) + "\ndate: 2026-12-17T14:05:09+09:00\n";
    // Python reads the YAML from standard input as bytes and prints the title, a bar and the date
    // in ISO form, encoded as UTF-8. The title must come back byte for byte, including the quotes,
    // the backslash, the tab and \x01.
    const std::optional<std::string> read =
        Filter(std::string(SOFTKEY_PYTHON) + " -c \"import sys, yaml; d = yaml.safe_load(sys.stdin.buffer.read()); "
                                             "sys.stdout.buffer.write((d['title'] + '|' + d['date'].isoformat())"
                                             ".encode('utf-8'))\"",
               yaml);
    // A missing yaml module makes Python exit with a nonzero status, which Filter turns into
    // nullopt.
    if (!read) {
        GTEST_SKIP() << "Python's yaml module is not installed";
    }
    EXPECT_EQ(*read, title + "|2026-12-17T14:05:09+09:00");
#endif
}

// A second update writes nothing; a changed ink file rewrites its note, the index and the
// manifest; a new time rewrites the note, whose front matter holds it; a removed ink file
// takes its note and pictures with it; a note edited by hand is kept and named.
TEST_F(MarkdownNotes, UpdatesWriteOnlyWhatChangedAndKeepEditedNotes)
{
    Update();
    // The snapshot after the first update is the baseline. A second update with no input changes
    // must leave every file in notes as it was.
    const std::map<std::string, std::string> first = test::Snapshot("notes");
    NotebookUpdate update = Update();
    EXPECT_TRUE(update.ok);
    EXPECT_EQ(test::Changed(first, test::Snapshot("notes")), std::vector<std::string>{});

    test::WriteInkFile("ink/new.ink", test::TypedInk({test::KEY_TEA}), test::UtcTime(2026, 12, 17, 15, 0));
    // Only old.ink's modification time moves. Its note is still rewritten, because the date in its
    // front matter changes.
    fs::last_write_time("ink/day1/old.ink", FromFileTime(test::UtcTime(2026, 12, 18, 7, 45)));
    fs::remove("ink/pic.ink");
    update = Update();
    EXPECT_TRUE(update.ok);
    // The removal is reported first, then the conversions in the order of the ink paths.
    EXPECT_EQ(lines, (std::vector<std::string>{"削除済み pic.ink pic.ink.md", "変換済み day1/old.ink day1/old.ink.md",
                                               "変換済み new.ink new.ink.md"}));
    // Changed names the files that differ, and prefixes removed files with "-". The manifest and
    // the index are rewritten, and the picture of pic.ink goes with its note.
    EXPECT_EQ(test::Changed(first, test::Snapshot("notes")),
              (std::vector<std::string>{".notebook-manifest", "day1/old.ink.md", "index.md", "new.ink.md",
                                        "-pic.ink.files/pic.ink.1.svg", "-pic.ink.md"}));
    EXPECT_NE(test::ReadFile("notes/day1/old.ink.md").find("date: 2026-12-18T07:45:00+00:00\n"), std::string::npos);

    // The note is edited by hand, and then its ink file changes. The update must then leave the
    // note alone instead of overwriting it.
    test::WriteFile("notes/new.ink.md", "my own notes");
    test::WriteInkFile("ink/new.ink", test::TypedInk({test::KEY_SHOP}), test::UtcTime(2026, 12, 17, 16, 0));
    EXPECT_FALSE(Update().ok);
    // The cancelled entry has no page, hence the trailing blank.
    EXPECT_EQ(lines, std::vector<std::string>{"キャンセル new.ink "});
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, texts::NOTEBOOK_PAGE_EDITED + std::string("\n") +
                                             PathToUtf8(test::PathOf("notes/new.ink.md").make_preferred()));
    EXPECT_EQ(test::ReadFile("notes/new.ink.md"), "my own notes");
}

} // namespace
} // namespace softkey
