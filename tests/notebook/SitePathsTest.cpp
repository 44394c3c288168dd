// Where the notebook puts each ink file's page, note and pictures, and the links between
// its pages: names with dots, blanks and Japanese, folders, and names that look alike.
#include "notebook/SitePaths.h"

#include "notebook/MarkdownNotes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace softkey {
namespace {

TEST(SitePaths, NamesEachInkFilesPageNoteAndPictures)
{
    struct Case {
        const char* ink;
        const char* page;
        const char* note;
        const char* folder;  // PictureFolderOf
        const char* picture; // PictureFileOf, number 2, JPEG
    } cases[] = {
        {"a.ink", "a.ink.html", "a.ink.md", "a.ink.files", "a.ink.files/a.ink.2.JPG"},
        // The whole name, every dot kept: notes.ink and notes.mon.ink stay apart.
        {"notes.mon.ink", "notes.mon.ink.html", "notes.mon.ink.md", "notes.mon.ink.files",
         "notes.mon.ink.files/notes.mon.ink.2.JPG"},
        {"day/sub/x.ink", "day/sub/x.ink.html", "day/sub/x.ink.md", "day/sub/x.ink.files",
         "day/sub/x.ink.files/x.ink.2.JPG"},
        // A folder with dots in its name is still a folder, not part of the stem.
        {"v1.2/x", "v1.2/x.html", "v1.2/x.md", "v1.2/x.files", "v1.2/x.files/x.2.JPG"},
        {"月曜 memo/手書き 1.ink", "月曜 memo/手書き 1.ink.html", "月曜 memo/手書き 1.ink.md",
         "月曜 memo/手書き 1.ink.files", "月曜 memo/手書き 1.ink.files/手書き 1.ink.2.JPG"},
        {" a b .ink", " a b .ink.html", " a b .ink.md", " a b .ink.files", " a b .ink.files/ a b .ink.2.JPG"},
        {"x.ink.files/x.ink", "x.ink.files/x.ink.html", "x.ink.files/x.ink.md", "x.ink.files/x.ink.files",
         "x.ink.files/x.ink.files/x.ink.2.JPG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ink);
        EXPECT_EQ(PageFileOf(c.ink), c.page);
        EXPECT_EQ(NoteFileOf(c.ink), c.note);
        EXPECT_EQ(PictureFolderOf(c.ink), c.folder);
        EXPECT_EQ(PictureFileOf(c.ink, 2, PICTURE_JPEG), c.picture);
        // The pictures lie in their folder, each format with its own extension.
        const std::string folder = std::string(c.folder) + "/";
        for (const PictureFormat format : {PICTURE_JPEG, PICTURE_PNG, PICTURE_SVG}) {
            const std::string picture = PictureFileOf(c.ink, 1, format);
            EXPECT_EQ(picture.substr(0, folder.size()), folder);
            EXPECT_EQ(picture.find('/', folder.size()), std::string::npos);
        }
        EXPECT_EQ(PictureFileOf(c.ink, 1, PICTURE_PNG).substr(folder.size()), ImageStemOf(c.ink) + ".1.png");
        EXPECT_EQ(PictureFileOf(c.ink, 12, PICTURE_SVG).substr(folder.size()), ImageStemOf(c.ink) + ".12.svg");
    }
}

// No two ink files share a file of the site, and no file of one lies where another needs
// a folder, however alike their names.
TEST(SitePaths, InkFilesWithAlikeNamesShareNoFile)
{
    const std::vector<std::string> inks = {
        "a",       "a.ink",       "a.ink.ink",     "A.ink",     "a.ink.files/a.ink", "a.ink.files/b.ink",
        "a.ink.1", "a.ink.1.JPG", "a.files/a.ink", "a/a.ink",   "a/a.ink.files/x",   "b.md",
        "b",       "月曜/a.ink",  "月曜 /a.ink",   "index.ink", "index.html.ink",    "index.md.ink",
    };
    std::map<std::string, std::string> files; // a site file, to the ink file it is of
    std::set<std::string> folders;
    const auto add = [&](const std::string& file, const std::string& ink) {
        const auto [at, added] = files.emplace(file, ink);
        EXPECT_TRUE(added) << file << " of " << ink << " and of " << at->second;
        for (size_t slash = file.find('/'); slash != std::string::npos; slash = file.find('/', slash + 1)) {
            folders.insert(file.substr(0, slash));
        }
    };
    for (const std::string& ink : inks) {
        add(PageFileOf(ink), ink);
        add(NoteFileOf(ink), ink);
        for (const PictureFormat format : {PICTURE_JPEG, PICTURE_PNG, PICTURE_SVG}) {
            for (int n = 1; n <= 12; ++n) {
                add(PictureFileOf(ink, n, format), ink);
            }
        }
        folders.insert(PictureFolderOf(ink));
    }
    add(INDEX_FILE, "the index");
    add(MARKDOWN_INDEX_FILE, "the notes' index");
    for (const std::string& folder : folders) {
        const auto file = files.find(folder);
        EXPECT_EQ(file, files.end()) << folder << " is a folder and a file of " << file->second;
    }
}

TEST(SitePaths, LinksBetweenPages)
{
    struct Case {
        const char* from;
        const char* to;
        const char* link;
    } cases[] = {
        {"index.html", "a.ink.html", "a.ink.html"},
        {"index.html", "day/x.ink.html", "day/x.ink.html"},
        {"index.html", "day/x.ink.files/x.ink.1.JPG", "day/x.ink.files/x.ink.1.JPG"},
        {"day/x.ink.html", "index.html", "../index.html"},
        {"day/x.ink.html", "day/y.ink.html", "y.ink.html"},
        {"day/x.ink.html", "day/x.ink.html", "x.ink.html"},
        {"a/b/c/p.html", "index.html", "../../../index.html"},
        {"a/b/c.html", "a/d/e.html", "../d/e.html"},
        {"a/b/c.html", "a/b/d/e.html", "d/e.html"},
        // Folders whose names begin alike share nothing but what is before them.
        {"a/bc/x.html", "a/b/y.html", "../b/y.html"},
        {"a/b/x.html", "a/bc/y.html", "../bc/y.html"},
        {"ab/x.html", "a/y.html", "../a/y.html"},
        {"a/x.html", "ab/y.html", "../ab/y.html"},
        // Bytes that would break or redirect a link are percent-encoded: a blank, a
        // '#' (a fragment), a '?' (a query), a ':' (a scheme), '%' and UTF-8 bytes.
        {"index.html", "月曜 memo/手書き 1.ink.html",
         "%E6%9C%88%E6%9B%9C%20memo/%E6%89%8B%E6%9B%B8%E3%81%8D%201.ink.html"},
        {"月曜 memo/手書き 1.ink.html", "index.html", "../index.html"},
        {"月曜 memo/a.html", "月曜 memo/手書き 1.ink.files/手書き 1.ink.1.png",
         "%E6%89%8B%E6%9B%B8%E3%81%8D%201.ink.files/%E6%89%8B%E6%9B%B8%E3%81%8D%201.ink.1.png"},
        {"index.html", "c:d#e?f%g&h.ink.html", "c%3Ad%23e%3Ff%25g%26h.ink.html"},
        {"index.md", "a b/c.ink.md", "a%20b/c.ink.md"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        EXPECT_EQ(LinkBetween(c.from, c.to), c.link);
    }
}

} // namespace
} // namespace softkey
