// The ink files a folder holds: found by their header at any depth, in path order.
#include "TestSupport.h"

#include "ink/InkFolder.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace softkey {
namespace {

namespace fs = std::filesystem;

// The found paths, relative to the folder searched, with / between names.
std::vector<std::string> Found(const fs::path& folder)
{
    std::vector<std::string> relative;
    for (const std::string& path : FindInkFiles(PathToUtf8(folder))) {
        relative.push_back(PathFromUtf8(path).lexically_relative(folder).generic_string());
    }
    return relative;
}

TEST(InkFolder, FindsFilesThatStartWithTheHeaderAtAnyDepthInPathOrder)
{
    test::ScopedTempDir dir;
    const std::string ink = test::InkBytes().TapAt(1500, 1500).str();
    fs::create_directories("notes/2024/may");
    fs::create_directories("notes/empty");
    test::WriteFile("notes/b.ink", ink);
    test::WriteFile("notes/a.ink", ink);
    test::WriteFile("notes/2024/may/p1.ink", ink);
    test::WriteFile("notes/2024/p2.INK", ink);
    test::WriteFile("notes/page without extension", test::InkBytes().str()); // a header alone is a page
    test::WriteFile(PathFromUtf8("notes/日本語.ink"), ink);                  // UTF-8, also where paths are not
    // Not ink files, whatever their names say.
    test::WriteFile("notes/readme.ink", "just text, no header at all, but longer than forty bytes");
    test::WriteFile("notes/cut.ink", ink.substr(0, 20)); // a header cut short
    test::WriteFile("notes/empty.ink", "");
    test::WriteFile("notes/other.ink", test::InkBytes("ABCDEF").str());

    EXPECT_EQ(Found(dir.path() / "notes"), (std::vector<std::string>{"2024/may/p1.ink", "2024/p2.INK", "a.ink", "b.ink",
                                                                     "page without extension", "日本語.ink"}));
    // The paths are the folder's own, joined to the names found.
    const std::vector<std::string> paths = FindInkFiles("notes/2024");
    EXPECT_EQ(paths, (std::vector<std::string>{PathToUtf8(fs::path("notes/2024") / "may" / "p1.ink"),
                                               PathToUtf8(fs::path("notes/2024") / "p2.INK")}));
}

TEST(InkFolder, NothingIsFoundInWhatIsNoFolder)
{
    test::ScopedTempDir dir;
    test::WriteFile("page.ink", test::InkBytes().str());
    fs::create_directory("empty");
    for (const char* path : {"missing", "page.ink", "empty", ""}) {
        EXPECT_TRUE(FindInkFiles(path).empty()) << path;
    }
}

#ifndef _WIN32
// A FIFO is passed over without waiting for a writer; a link to a file counts as the
// file, a link to a folder is not entered, so nothing is found twice and a link back up
// the tree ends the search.
TEST(InkFolder, SpecialFilesAndLinksToFoldersArePassedOver)
{
    test::ScopedTempDir dir;
    const std::string ink = test::InkBytes().str();
    fs::create_directories("notes/sub");
    test::WriteFile("notes/sub/a.ink", ink);
    test::WriteFile("outside.ink", ink);
    ASSERT_EQ(mkfifo("notes/pipe.ink", 0600), 0);
    fs::create_symlink(dir.path() / "outside.ink", "notes/link.ink");
    fs::create_symlink(dir.path() / "nowhere.ink", "notes/dangling.ink");
    fs::create_directory_symlink(dir.path() / "notes", "notes/sub/up");
    fs::create_directory_symlink(dir.path() / "notes/sub", "notes/again");

    EXPECT_EQ(Found(dir.path() / "notes"), (std::vector<std::string>{"link.ink", "sub/a.ink"}));
}
#endif

} // namespace
} // namespace softkey
