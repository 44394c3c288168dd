// A notebook's site from a small ink folder: the index (entries, their order, titles and
// day headings; the search, run in headless Chromium when it is installed), the page
// headers, and updates that convert only what changed, remove what is gone and keep
// pages edited by hand.
#include "NotebookFixture.h"

#include "notebook/IndexPage.h"
#include "notebook/Manifest.h"
#include "notebook/Notebook.h"
#include "notebook/NotebookFoldersFile.h"
#include "notebook/NotebookSetup.h"
#include "notebook/NotebookTexts.h"
#include "notebook/PageSummary.h"
#include "platform/ContentHash.h"
#include "platform/Files.h"
#include "testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace softkey {
namespace {

namespace fs = std::filesystem;

// The text between open and close after from in html.
std::string Between(const std::string& html, size_t from, const std::string& open, const std::string& close)
{
    const size_t start = html.find(open, from);
    if (start == std::string::npos) {
        return {};
    }
    return html.substr(start + open.size(), html.find(close, start + open.size()) - start - open.size());
}

// The index in a few lines, in its order: "# day" for a day heading, then per entry its
// link and title ("invalid" for an entry without a page), as the HTML holds them.
std::vector<std::string> Outline(const std::string& html)
{
    std::vector<std::string> lines;
    for (size_t at = 0;;) {
        const size_t day = html.find("<h2>", at);
        const size_t entry = html.find("<li", at);
        if (day == std::string::npos && entry == std::string::npos) {
            return lines;
        }
        if (day < entry) {
            lines.push_back("# " + Between(html, day, "<h2>", "</h2>"));
            at = day + 1;
            continue;
        }
        const std::string li = html.substr(entry, html.find("</li>", entry) - entry);
        const std::string link = Between(li, 0, " href=\"", "\"");
        lines.push_back((link.empty() ? "invalid" : link) + " " + Between(li, 0, "<span class=\"title\">", "</span>"));
        at = entry + 1;
    }
}

class Notebook : public testing::Test {
protected:
    void SetUp() override
    {
        test::WriteNotebookFolder();
        layout.LoadFromText(test::NotebookLayoutText(), true);
        settings.inkFolder = "ink";
        settings.siteFolder = "site";
        settings.title = "買い物 & メモ";
        settings.layoutHash = "layout-1";
    }

    NotebookUpdate Update()
    {
        platform.messages.clear();
        lines.clear();
        NotebookHooks hooks;
        hooks.changed = [this](const NotebookChange& change) {
            lines.push_back(std::string(ChangeStateLabel(change.state)) + " " + change.ink + " " + change.page);
        };
        return UpdateNotebook(settings, layout, platform, hooks);
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const ShownMessage& message : platform.messages) {
            texts.push_back(message.text);
        }
        return texts;
    }

    test::ScopedTempDir dir;
    CKeyLayout layout;
    NotebookSettings settings;
    ScriptedPlatform platform;
    std::vector<std::string> lines;
};

TEST_F(Notebook, IndexListsThePagesNewestFirstUnderTheirDays)
{
    const NotebookUpdate update = Update();
    EXPECT_FALSE(update.ok); // bad.ink
    EXPECT_EQ(update.converted, 3u);
    EXPECT_EQ(lines, (std::vector<std::string>{"不正ファイル bad.ink ", "変換済み day1/old.ink day1/old.ink.html",
                                               "変換済み new.ink new.ink.html", "変換済み pic.ink pic.ink.html"}));
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"このTrelvoのインクファイルではない為、変換できません。\n" +
                                                        PathToUtf8(test::PathOf("ink/bad.ink").make_preferred())}));

    const std::string index = test::ReadFile("site/index.html");
    EXPECT_EQ(Outline(index), (std::vector<std::string>{
                                  "# 2026年12月17日(木)",
                                  "new.ink.html Shop",
                                  "pic.ink.html pic.ink",
                                  "# 2026年12月16日(水)",
                                  "day1/old.ink.html teaa&lt;b&gt;&amp;c",
                                  "# 2026年12月15日(火)",
                                  "invalid bad.ink",
                              }));
    EXPECT_NE(index.find("<title>買い物 &amp; メモ</title>"), std::string::npos);
    // The whole typed text is searched, not only what the entry shows.
    EXPECT_NE(index.find("<li data-search=\"new.ink\nShop\nＭＩＬＫ\">"), std::string::npos);
    EXPECT_NE(index.find("<img src=\"pic.ink.files/pic.ink.1.svg\""), std::string::npos);
    EXPECT_EQ(index.find("http"), std::string::npos) << "nothing is loaded from elsewhere";

    // Each page: its title, a header with the index and its neighbours in the index's
    // order, relative to its own folder, and its pictures in the text's colour.
    const std::string old = test::ReadFile("site/day1/old.ink.html");
    EXPECT_NE(old.find("<title>teaa&lt;b&gt;&amp;c</title>"), std::string::npos);
    EXPECT_NE(old.find("<body>\n<header class=\"notebook-header\"><nav><a href=\"../index.html\">目次</a>"
                       "<a href=\"../pic.ink.html\" rel=\"prev\">← 前</a><span class=\"off\">次 →</span></nav>"
                       "<h1>teaa&lt;b&gt;&amp;c</h1><p><time datetime=\"2026-12-16T09:00\">2026年12月16日(水) "
                       "09:00</time></p></header>\n"),
              std::string::npos)
        << old;
    const std::string pic = test::ReadFile("site/pic.ink.html");
    EXPECT_NE(pic.find("<nav><a href=\"index.html\">目次</a><a href=\"new.ink.html\" rel=\"prev\">← 前</a>"
                       "<a href=\"day1/old.ink.html\" rel=\"next\">次 →</a></nav>"),
              std::string::npos);
    EXPECT_NE(test::ReadFile("site/pic.ink.files/pic.ink.1.svg").find("stroke=\"currentColor\""), std::string::npos);
    EXPECT_FALSE(fs::exists("site/new.ink.files")) << "a page without pictures leaves no folder";
    EXPECT_FALSE(fs::exists("site/notes.txt.html"));
}

// Runs index.html?q=query in headless Chromium and gives, for each entry in the order of
// the index, its link (or "invalid") and whether the page's script left it shown.
std::vector<std::string> SearchInChromium(const std::string& query)
{
#ifdef SOFTKEY_CHROMIUM
    const std::string url = "file://" + PathToUtf8(fs::absolute("site/index.html")) + "?q=" + query;
    const std::string command = std::string("\"") + SOFTKEY_CHROMIUM +
                                "\" --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir=chromium "
                                "--disable-extensions --disable-background-networking --disable-component-update "
                                "--dump-dom '" +
                                url + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string dom;
    char chunk[4096];
    size_t n = 0;
    while (pipe != nullptr && (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        dom.append(chunk, n);
    }
    if (pipe != nullptr) {
        pclose(pipe);
    }
    std::vector<std::string> entries;
    for (size_t at = dom.find("<li"); at != std::string::npos; at = dom.find("<li", at + 1)) {
        const std::string tag = dom.substr(at, dom.find('>', at) - at);
        const std::string li = dom.substr(at, dom.find("</li>", at) - at);
        const std::string link = Between(li, 0, " href=\"", "\"");
        entries.push_back((link.empty() ? "invalid" : link) +
                          (tag.find(" hidden") != std::string::npos ? " hidden" : " shown"));
    }
    return entries;
#else
    (void)query;
    return {};
#endif
}

// The search matches the whole typed text whatever the width and case (ＭＩＬＫ typed, milk
// searched), every word anywhere on the page, and what HTML escapes; ?q= opens the index
// filtered.
TEST_F(Notebook, SearchFromTheAddressHidesWhatDoesNotMatch)
{
#ifndef SOFTKEY_CHROMIUM
    GTEST_SKIP() << "Chromium was not found when the build was configured: the search is not run";
#endif
    Update();
    struct Case {
        std::string query;
        std::vector<std::string> entries;
    } cases[] = {
        {"milk", {"new.ink.html shown", "pic.ink.html hidden", "day1/old.ink.html hidden", "invalid hidden"}},
        {"%EF%BC%B3HOP%20%EF%BD%8D", // ＳHOP ｍ: every word must match
         {"new.ink.html shown", "pic.ink.html hidden", "day1/old.ink.html hidden", "invalid hidden"}},
        {"a%3Cb%3E%26", {"new.ink.html hidden", "pic.ink.html hidden", "day1/old.ink.html shown", "invalid hidden"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SearchInChromium(c.query), c.entries) << c.query;
    }
}

// A second update with nothing changed writes nothing; a changed ink file rewrites its
// page, the index and the manifest only; a removed one takes its page and pictures with
// it, and its neighbours' headers link past it.
TEST_F(Notebook, UpdatesWriteOnlyWhatChanged)
{
    Update();
    const std::map<std::string, std::string> first = test::Snapshot("site");
    NotebookUpdate update = Update();
    EXPECT_TRUE(update.ok);
    EXPECT_FALSE(update.wroteIndex);
    EXPECT_EQ(lines, std::vector<std::string>{});
    EXPECT_EQ(test::Changed(first, test::Snapshot("site")), std::vector<std::string>{});

    // Still the newest, so no other page's neighbours change.
    test::WriteInkFile("ink/new.ink", test::TypedInk({test::KEY_TEA, test::KEY_BR, test::KEY_MILK}),
                       test::UtcTime(2026, 12, 17, 15, 0));
    update = Update();
    EXPECT_TRUE(update.ok);
    EXPECT_EQ(lines, std::vector<std::string>{"変換済み new.ink new.ink.html"});
    const std::map<std::string, std::string> second = test::Snapshot("site");
    EXPECT_EQ(test::Changed(first, second),
              (std::vector<std::string>{".notebook-manifest", "index.html", "new.ink.html"}));
    EXPECT_NE(second.at("new.ink.html").find("<title>tea</title>"), std::string::npos);

    fs::remove("ink/pic.ink");
    update = Update();
    EXPECT_TRUE(update.ok);
    EXPECT_EQ(lines, std::vector<std::string>{"削除済み pic.ink pic.ink.html"});
    EXPECT_EQ(test::Changed(second, test::Snapshot("site")),
              (std::vector<std::string>{".notebook-manifest", "day1/old.ink.html", "index.html", "new.ink.html",
                                        "-pic.ink.files/pic.ink.1.svg", "-pic.ink.html"}));
    EXPECT_FALSE(fs::exists("site/pic.ink.files"));
    EXPECT_NE(test::ReadFile("site/new.ink.html").find("<a href=\"day1/old.ink.html\" rel=\"next\">"),
              std::string::npos);
    EXPECT_NE(test::ReadFile("site/day1/old.ink.html").find("<a href=\"../new.ink.html\" rel=\"prev\">"),
              std::string::npos);
    EXPECT_EQ(
        Outline(test::ReadFile("site/index.html")),
        (std::vector<std::string>{"# 2026年12月17日(木)", "new.ink.html tea", "# 2026年12月16日(水)",
                                  "day1/old.ink.html teaa&lt;b&gt;&amp;c", "# 2026年12月15日(火)", "invalid bad.ink"}));

    // A changed time alone changes the page's date in its header and its place in the index.
    fs::last_write_time("ink/day1/old.ink", FromFileTime(test::UtcTime(2026, 12, 18, 7, 45)));
    update = Update();
    EXPECT_EQ(update.converted, 0u);
    EXPECT_NE(test::ReadFile("site/day1/old.ink.html").find("2026年12月18日(金) 07:45"), std::string::npos);
    EXPECT_EQ(Outline(test::ReadFile("site/index.html"))[1], "day1/old.ink.html teaa&lt;b&gt;&amp;c");
}

// A page whose bytes are not those the notebook wrote is never replaced nor removed: the
// user edited it, or it was there before. Each time it is named in a message.
TEST_F(Notebook, KeepsPagesEditedByHand)
{
    Update();
    test::WriteFile("site/day1/old.ink.html", "my own notes");
    test::WriteInkFile("ink/day1/old.ink", test::TypedInk({test::KEY_TEA}), test::UtcTime(2026, 12, 16, 9, 30));
    const std::string edited = texts::NOTEBOOK_PAGE_EDITED + std::string("\n") +
                               PathToUtf8(test::PathOf("site/day1/old.ink.html").make_preferred());
    for (int run = 0; run < 2; ++run) {
        EXPECT_FALSE(Update().ok);
        EXPECT_EQ(lines, std::vector<std::string>{"キャンセル day1/old.ink "});
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{edited});
    }
    EXPECT_EQ(test::ReadFile("site/day1/old.ink.html"), "my own notes");

    fs::remove("ink/day1/old.ink");
    EXPECT_FALSE(Update().ok);
    EXPECT_EQ(lines, std::vector<std::string>{"キャンセル day1/old.ink day1/old.ink.html"});
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{texts::NOTEBOOK_EDITED_PAGE_KEPT + std::string("\n") +
                                       PathToUtf8(test::PathOf("site/day1/old.ink.html").make_preferred())});
    EXPECT_EQ(test::ReadFile("site/day1/old.ink.html"), "my own notes");

    test::WriteFile("site/other.ink.html", "not the notebook's");
    test::WriteInkFile("ink/other.ink", test::TypedInk({test::KEY_SHOP}), test::UtcTime(2026, 12, 19, 9, 0));
    EXPECT_FALSE(Update().ok);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{texts::NOTEBOOK_PAGE_NOT_OURS + std::string("\n") +
                                       PathToUtf8(test::PathOf("site/other.ink.html").make_preferred())});
    EXPECT_EQ(test::ReadFile("site/other.ink.html"), "not the notebook's");
}

// A file of the user's at a picture's name is kept as a page is, named in a message: when
// the page is written again, when its pictures would be tidied up, and when its ink file
// is gone.
TEST_F(Notebook, KeepsTheUsersFilesAtPictureNames)
{
    Update();
    const auto shown = [](const char* text, const char* path) {
        return text + std::string("\n") + PathToUtf8(test::PathOf(path).make_preferred());
    };
    test::WriteFile("site/pic.ink.files/pic.ink.1.svg", "my drawing");
    test::WriteFile("site/pic.ink.files/pic.ink.7.png", "my photo");
    test::WriteInkFile("ink/pic.ink", test::HandwrittenInk() + test::TypedInk({test::KEY_TEA}),
                       test::UtcTime(2026, 12, 17, 10, 30));
    EXPECT_FALSE(Update().ok);
    EXPECT_EQ(lines, std::vector<std::string>{"変換失敗 pic.ink "});
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{shown(texts::NOTEBOOK_PAGE_NOT_OURS, "site/pic.ink.files/pic.ink.1.svg")});

    fs::remove("site/pic.ink.files/pic.ink.1.svg");
    EXPECT_FALSE(Update().ok);
    EXPECT_EQ(lines, std::vector<std::string>{"変換済み pic.ink pic.ink.html"});
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{shown(texts::NOTEBOOK_PAGE_NOT_OURS, "site/pic.ink.files/pic.ink.7.png")});

    fs::remove("ink/pic.ink");
    Update();
    EXPECT_EQ(lines, std::vector<std::string>{"削除済み pic.ink pic.ink.html"});
    EXPECT_EQ(test::FilesUnder("site/pic.ink.files"), std::vector<std::string>{"pic.ink.7.png"});
    EXPECT_EQ(test::ReadFile("site/pic.ink.files/pic.ink.7.png"), "my photo");
}

// Nothing outside the site is written or removed: not through a manifest that names paths
// outside it, nor through a folder in it that is a link to elsewhere.
TEST_F(Notebook, TouchesNothingOutsideTheSite)
{
    Update();
    fs::create_directories("victim/photo.files");
    test::WriteFile("victim/photo", "photo");
    test::WriteFile("victim/photo.html", "page");
    test::WriteFile("victim/photo.files/photo.1.svg", "picture");
    const std::string hash(64, 'a');
    std::string planted = test::ReadFile("site/.notebook-manifest");
    for (const std::string& path : {std::string("../victim/photo"), PathToUtf8(fs::absolute("victim/photo"))}) {
        planted += "entry\t" + path + "\t1\t5.000000000\t" + hash + "\tconverted\t" + hash + "\t0123456789abcdef" +
                   "\t1\t3\t4\tt\tx\tsvg\t" + hash + "\n";
    }
    planted += "folder\t../victim\n";
    test::WriteFile("site/.notebook-manifest", planted);
    Update();
    EXPECT_EQ(MessageTexts().size(), 3u);
    EXPECT_EQ(test::FilesUnder("victim"),
              (std::vector<std::string>{"photo", "photo.files/", "photo.files/photo.1.svg", "photo.html"}));
    EXPECT_EQ(Update().ok, true) << "the manifest was written anew without those lines";
    EXPECT_TRUE(platform.messages.empty());

#ifndef _WIN32
    // A folder of the site that became a link to another folder: its pages are neither
    // written nor removed through it.
    fs::rename("site/day1", "outside");
    fs::create_directory_symlink("../outside", "site/day1");
    const auto before = test::Snapshot("outside");
    test::WriteInkFile("ink/day1/old.ink", test::TypedInk({test::KEY_SHOP}), test::UtcTime(2026, 12, 16, 9, 30));
    EXPECT_FALSE(Update().ok);
    EXPECT_EQ(lines, std::vector<std::string>{"変換失敗 day1/old.ink "});
    fs::remove("ink/day1/old.ink");
    EXPECT_FALSE(Update().ok);
    EXPECT_EQ(test::Changed(before, test::Snapshot("outside")), std::vector<std::string>());
#endif
}

// A manifest of the first version (16-digit hashes) is taken over: its pages and pictures
// are known by their old hashes, written anew, and recorded by the new ones.
TEST_F(Notebook, TakesOverAFirstVersionManifest)
{
    Update();
    const auto first = [](const std::string& path) { return FirstVersionHash(test::ReadFile(path)); };
    std::istringstream in(test::ReadFile("site/.notebook-manifest"));
    Manifest manifest = *ReadManifest(in);
    std::string text = "softkey-notebook manifest 1\nsettings\t0123456789abcdef\n";
    for (const ManifestEntry& e : manifest.entries) {
        const int64_t nanoseconds = e.mtime.seconds * 1000000000 + e.mtime.nanoseconds;
        const std::string page = e.state == ENTRY_CONVERTED ? first("site/" + e.ink + ".html") : "";
        text += "entry\t" + e.ink + "\t" + std::to_string(e.size) + "\t" + std::to_string(nanoseconds) + "\t" +
                e.inkHash.substr(0, 16) + "\t" + (e.state == ENTRY_CONVERTED ? "converted" : "invalid") + "\t" + page +
                "\t" + page + "\t" + std::to_string(e.pictures) + "\t0\t0\t\t\n";
    }
    test::WriteFile("site/.notebook-manifest", text);
    test::WriteFile("site/day1/old.ink.html", "edited since");
    const NotebookUpdate update = Update();
    EXPECT_EQ(update.converted, 2u);
    EXPECT_EQ(lines, (std::vector<std::string>{"不正ファイル bad.ink ", "キャンセル day1/old.ink ",
                                               "変換済み new.ink new.ink.html", "変換済み pic.ink pic.ink.html"}));
    EXPECT_EQ(test::ReadFile("site/.notebook-manifest").rfind("softkey-notebook manifest 2\n", 0), 0u);
}

#ifndef _WIN32
// What is in the ink folder and cannot be read is never passed over in silence: a FIFO
// (not waited on), a link to nothing and a file deeper than a path can reach are told
// with the system's reason, listed as not converted, and the update is not ok.
TEST_F(Notebook, TellsWhatItCannotRead)
{
    fs::remove("ink/bad.ink");
    ASSERT_EQ(mkfifo("ink/pipe.ink", 0644), 0);
    fs::create_symlink("nowhere", "ink/dangling.ink");
    const NotebookUpdate update = Update();
    EXPECT_FALSE(update.ok);
    EXPECT_EQ(update.converted, 3u);
    const std::vector<std::string> messages = MessageTexts();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("No such file or directory\nink/dangling.ink"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("名前付きパイプ"), std::string::npos) << messages[1];
    EXPECT_EQ(lines[0], "不正ファイル dangling.ink ");
    const std::string index = test::ReadFile("site/index.html");
    EXPECT_NE(index.find(">pipe.ink<"), std::string::npos);

    // Too deep to reach: made a folder at a time from the one above, as no path can.
    int folder = open("ink", O_RDONLY | O_DIRECTORY);
    const std::string name(250, 'd');
    for (int level = 0; level < 20 && folder >= 0; ++level) {
        mkdirat(folder, name.c_str(), 0755);
        const int below = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY);
        close(folder);
        folder = below;
    }
    ASSERT_GE(folder, 0);
    close(openat(folder, "deep.ink", O_WRONLY | O_CREAT, 0644));
    close(folder);
    Update();
    bool told = false;
    for (const std::string& message : MessageTexts()) {
        told = told || message.find("File name too long") != std::string::npos;
    }
    EXPECT_TRUE(told);

    // The chain goes the way it came: from the bottom, a folder at a time.
    std::vector<int> chain{open("ink", O_RDONLY | O_DIRECTORY)};
    while (chain.size() < 21) {
        chain.push_back(openat(chain.back(), name.c_str(), O_RDONLY | O_DIRECTORY));
    }
    unlinkat(chain.back(), "deep.ink", 0);
    for (size_t level = chain.size() - 1; level > 0; --level) {
        close(chain[level]);
        unlinkat(chain[level - 1], name.c_str(), AT_REMOVEDIR);
    }
    close(chain[0]);
    EXPECT_FALSE(fs::exists("ink/" + name));
}
#endif

#ifndef _WIN32
// A file's time is kept to the second however far it lies from 1970: before it, and past
// 2262, where nanoseconds no longer fit in 64 bits.
TEST_F(Notebook, ShowsTimesFarFrom1970)
{
    const struct {
        int64_t seconds;
        const char* day;
    } cases[] = {
        {10413792000, "2300年1月1日(月)"}, // 2300-01-01
        {-86400, "1969年12月31日(水)"},
    };
    for (const auto& c : cases) {
        const struct timespec times[2] = {{c.seconds, 0}, {c.seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, "ink/new.ink", times, 0), 0);
        Update();
        EXPECT_NE(test::ReadFile("site/index.html").find(c.day), std::string::npos) << c.day;
        EXPECT_NE(test::ReadFile("site/new.ink.html").find(c.day), std::string::npos) << c.day;
    }
}
#endif

// An index that is not the one the manifest recorded (one that could not be written, or
// was changed since) is written again by the next update, even when nothing else changed.
TEST_F(Notebook, AnIndexNotAsWrittenIsWrittenAgain)
{
    Update();
    const std::string index = test::ReadFile("site/index.html");
    const std::string manifest = test::ReadFile("site/.notebook-manifest");
    for (const std::string& stale : {std::string("an older index"), index.substr(0, index.size() / 2)}) {
        test::WriteFile("site/index.html", stale);
        const NotebookUpdate update = Update();
        EXPECT_TRUE(update.wroteIndex);
        EXPECT_EQ(test::ReadFile("site/index.html"), index);
        EXPECT_EQ(test::ReadFile("site/.notebook-manifest"), manifest);
        EXPECT_FALSE(Update().wroteIndex);
    }
    fs::remove("site/index.html");
    EXPECT_TRUE(Update().wroteIndex);
}

// Another layout or picture format converts every page again.
TEST_F(Notebook, AChangedLayoutOrOptionConvertsEverything)
{
    Update();
    settings.layoutHash = "layout-2";
    NotebookUpdate update = Update();
    EXPECT_EQ(update.converted, 3u);
    EXPECT_EQ(lines.size(), 4u); // and bad.ink read again

    if (CanWritePictureFormat(PICTURE_PNG)) {
        settings.pictures = PICTURE_PNG;
        update = Update();
        EXPECT_EQ(update.converted, 3u);
        EXPECT_EQ(test::FilesUnder("site/pic.ink.files"), std::vector<std::string>{"pic.ink.1.png"});
        EXPECT_NE(test::ReadFile("site/index.html").find("<img src=\"pic.ink.files/pic.ink.1.png\""),
                  std::string::npos);
    }
}

// The title shows in the index only: a new one writes the index again and converts no
// page, and so does a manifest written before the title was kept apart from the pages'
// settings.
TEST_F(Notebook, ANewTitleWritesTheIndexOnly)
{
    Update();
    const auto pageTimes = [] {
        std::vector<fs::file_time_type> times;
        for (const char* page : {"site/new.ink.html", "site/pic.ink.html", "site/day1/old.ink.html"}) {
            times.push_back(fs::last_write_time(page));
        }
        return times;
    };
    const auto before = pageTimes();
    settings.title = "別の題";
    NotebookUpdate update = Update();
    EXPECT_EQ(update.converted, 0u);
    EXPECT_TRUE(update.wroteIndex);
    EXPECT_EQ(lines, std::vector<std::string>());
    EXPECT_NE(test::ReadFile("site/index.html").find("別の題"), std::string::npos);
    EXPECT_EQ(pageTimes(), before);
    EXPECT_FALSE(Update().wroteIndex);

    // The settings line as it was when it held the title.
    std::string manifest = test::ReadFile("site/.notebook-manifest");
    const size_t line = manifest.find("settings\t");
    ASSERT_NE(line, std::string::npos);
    const size_t end = manifest.find('\n', line);
    manifest.replace(line, end - line, "settings\t" + HashText("layout-1\nsvg\n別の題"));
    test::WriteFile("site/.notebook-manifest", manifest);
    update = Update();
    EXPECT_EQ(update.converted, 0u);
    EXPECT_TRUE(update.wroteIndex);
    EXPECT_EQ(pageTimes(), before);
    EXPECT_FALSE(Update().wroteIndex);
}

// A stop asked between files ends the update with the index and the manifest of what was
// done; the next update converts the rest.
TEST_F(Notebook, StopsBetweenFilesAndTheNextUpdateGoesOn)
{
    std::vector<std::pair<size_t, size_t>> told;
    NotebookHooks hooks;
    hooks.converting = [&told](size_t done, size_t total) { told.emplace_back(done, total); };
    hooks.stopRequested = [&told] { return told.size() == 2; };
    NotebookUpdate update = UpdateNotebook(settings, layout, platform, hooks);
    EXPECT_TRUE(update.stopped);
    EXPECT_EQ(update.converted, 1u);
    EXPECT_EQ(told, (std::vector<std::pair<size_t, size_t>>{{0, 3}, {1, 3}}));
    EXPECT_EQ(Outline(test::ReadFile("site/index.html")),
              (std::vector<std::string>{"# 2026年12月16日(水)", "day1/old.ink.html teaa&lt;b&gt;&amp;c",
                                        "# 2026年12月15日(火)", "invalid bad.ink"}));
    EXPECT_FALSE(fs::exists("site/new.ink.html"));

    told.clear();
    hooks.stopRequested = nullptr;
    update = UpdateNotebook(settings, layout, platform, hooks);
    EXPECT_FALSE(update.stopped);
    EXPECT_EQ(update.converted, 2u);
    EXPECT_EQ(told, (std::vector<std::pair<size_t, size_t>>{{0, 2}, {1, 2}}));
    EXPECT_EQ(Outline(test::ReadFile("site/index.html")).size(), 7u);
    EXPECT_TRUE(fs::exists("site/new.ink.html"));
}

// The folders the window remembers read back as written; a folder whose name breaks the
// line is left out rather than read back as another.
TEST(NotebookFoldersFile, ReadsBackWhatItWrote)
{
    test::ScopedTempDir dir;
    const NotebookFolders folders{"/home/me/インク", "/home/me/notes=site", "/home/me/md", "/home/me/ノート.pdf"};
    ASSERT_TRUE(WriteNotebookFolders("config/softkey/notebook.conf", folders));
    ScriptedPlatform platform;
    EXPECT_EQ(ReadNotebookFolders("config/softkey/notebook.conf", platform), folders);
    EXPECT_EQ(ReadNotebookFolders("missing.conf", platform), NotebookFolders{});
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(NotebookFoldersText({"a\nb", "c", "", ""}), "ink-folder=\nsite-folder=c\n");
    EXPECT_EQ(ParseNotebookFolders("site-folder=/s\r\nother=1\nink-folder=/i"), (NotebookFolders{"/i", "/s", "", ""}));
}

// A notebook writes SVG or PNG pictures; any other preference gives SVG.
TEST(NotebookSetup, PicturesAreSvgUnlessPngIsAskedFor)
{
    EXPECT_EQ(NotebookPictureFormat(PICTURE_JPEG), PICTURE_SVG);
    EXPECT_EQ(NotebookPictureFormat(PICTURE_SVG), PICTURE_SVG);
    EXPECT_EQ(NotebookPictureFormat(PICTURE_PNG), CanWritePictureFormat(PICTURE_PNG) ? PICTURE_PNG : PICTURE_SVG);
}

// The manifest reads back what was written, whatever its texts hold, and anything else
// reads as no manifest.
TEST(NotebookManifest, ReadsBackWhatItWrote)
{
    const std::string h1(64, '1');
    const std::string h2(64, '2');
    Manifest manifest;
    manifest.kind = MANIFEST_NOTES;
    manifest.settings = "0123456789abcdef";
    manifest.indexHash = h1;
    manifest.indexSize = 570992;
    manifest.folders = {"day1", "day1/a.ink.files"};
    ManifestEntry entry;
    entry.ink = "日 記/d e.ink";
    entry.size = 42;
    entry.mtime = {-1, 5};
    entry.inkHash = h1;
    entry.state = ENTRY_CONVERTED;
    entry.pageHash = h2;
    entry.headerHash = "0123456789abcdef";
    entry.pictures = 2;
    entry.firstPicture = {30, 40};
    entry.title = "line\r\\n";
    entry.text = "line\r\\n\nＭＩＬＫ\t";
    entry.pictureFormat = PICTURE_PNG;
    entry.pictureHashes = {h1, h2};
    ManifestEntry invalid;
    invalid.ink = "bad.ink";
    invalid.mtime = {10000000000, 999999999}; // in the year 2286
    manifest.entries = {entry, invalid};
    StringSink sink;
    ASSERT_TRUE(WriteManifest(manifest, sink));
    const std::string text = sink.bytes;
    const auto parse = [](const std::string& content) {
        std::istringstream in(content);
        return ReadManifest(in);
    };
    EXPECT_EQ(parse(text), manifest);
    EXPECT_EQ(parse(std::string(text.begin(), text.end() - 1)), manifest) << "the last line end may be missing";
    for (const std::string& damaged :
         std::vector<std::string>{"", "softkey-notebook manifest 2\nsettings\t\n", "softkey-notebook manifest 3\n",
                                  "softkey-notebook manifest 2\nkind\tother\nsettings\tx\n",
                                  "softkey-notebook manifest 1\nsettings\tx\\q\n"}) {
        EXPECT_EQ(parse(damaged), std::nullopt) << damaged;
    }
}

// A manifest is read like a file from outside: each line that could lead out of the
// folder, or holds numbers out of range or damaged fields, is passed over with a warning
// that names its line, and the other lines are used.
TEST(NotebookManifest, PassesOverLinesItCannotTrust)
{
    const std::string hash(64, 'a');
    const auto line = [&](const std::string& ink, const std::string& pictures = "1",
                          const std::string& hashes = std::string(64, 'a')) {
        return "entry\t" + ink + "\t10\t5.000000000\t" + hash + "\tconverted\t" + hash + "\t0123456789abcdef\t" +
               pictures + "\t3\t4\ttitle\ttext\tsvg\t" + hashes + "\n";
    };
    const std::string head = "softkey-notebook manifest 2\nkind\tsite\nsettings\ts\nindex\t\t0\n";
    const struct {
        std::string line;
        const char* why;
    } cases[] = {
        {line("../victim/photo"), texts::MANIFEST_UNSAFE_PATH},
        {line("/abs/path"), texts::MANIFEST_UNSAFE_PATH},
        {line("a/./b.ink"), texts::MANIFEST_UNSAFE_PATH},
        {line("a//b.ink"), texts::MANIFEST_UNSAFE_PATH},
        {line("a\\\\b.ink"), texts::MANIFEST_UNSAFE_PATH},
        {line("a\\nb.ink"), texts::MANIFEST_UNSAFE_PATH},
        {line("a\x1b[2J.ink"), texts::MANIFEST_UNSAFE_PATH},
        {line("sub/"), texts::MANIFEST_UNSAFE_PATH},
        {line(".notebook-manifest"), texts::MANIFEST_UNSAFE_PATH},
        {"folder\t../outside\n", texts::MANIFEST_UNSAFE_PATH},
        {"folder\t/tmp\n", texts::MANIFEST_UNSAFE_PATH},
        {line("a.ink", "2000000000"), texts::MANIFEST_OUT_OF_RANGE},
        {line("a.ink", "-1"), texts::MANIFEST_OUT_OF_RANGE},
        {line("a.ink", "1", "zz"), texts::MANIFEST_DAMAGED},
        {"entry\ta.ink\n", texts::MANIFEST_NOT_AN_ENTRY},
        {"index\tnot-a-hash\t0\n", texts::MANIFEST_DAMAGED},
    };
    for (const auto& c : cases) {
        std::istringstream in(head + c.line + line("kept.ink"));
        std::vector<std::pair<size_t, std::string>> warnings;
        const std::optional<Manifest> read =
            ReadManifest(in, [&](size_t number, std::string_view why) { warnings.emplace_back(number, why); });
        ASSERT_TRUE(read) << c.line;
        ASSERT_EQ(read->entries.size(), 1u) << c.line;
        EXPECT_EQ(read->entries[0].ink, "kept.ink");
        EXPECT_TRUE(read->folders.empty());
        ASSERT_EQ(warnings.size(), 1u) << c.line;
        EXPECT_EQ(warnings[0], std::make_pair(size_t{5}, std::string(c.why))) << c.line;
    }
}

} // namespace
} // namespace softkey
