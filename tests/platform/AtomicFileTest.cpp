// The one way files are written: complete under a temporary name, then given their name,
// replacing what is there only when asked, and never through a link or over a folder.
#include "TestSupport.h"

#include "platform/AtomicFile.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace softkey {
namespace {

namespace fs = std::filesystem;

// Returns the error code of WriteFileAtomically. The writer puts the whole content in one call,
// and its default "new" is what each successful case expects to find in the file afterwards.
std::error_code Write(const std::string& path, ExistingFile existing, const std::string& content = "new")
{
    return WriteFileAtomically(path, existing, [&](IByteSink& out) { return out.Write(content); });
}

TEST(AtomicFile, WhatIsThereDecidesUnderEachRule)
{
    // Each case sets up what is already at the path, writes under one rule, and checks the error
    // and the files left. A value-initialised errc means no error is expected, and in the list of
    // files left a folder carries a trailing slash.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        ExistingFile existing;
        std::errc error; // {} for none
        std::vector<std::string> left;
    } cases[] = {
        {"nothing", [] {}, KEEP_EXISTING, {}, {"file"}},
        {"a file, kept", [] { test::WriteFile("file", "old"); }, KEEP_EXISTING, std::errc::file_exists, {"file"}},
        {"a file, replaced", [] { test::WriteFile("file", "old"); }, REPLACE_EXISTING, {}, {"file"}},
        {"a folder, kept", [] { fs::create_directory("file"); }, KEEP_EXISTING, std::errc::file_exists, {"file/"}},
        {"a folder, never replaced",
         [] { fs::create_directory("file"); },
         REPLACE_EXISTING,
         std::errc::is_a_directory,
         {"file/"}},
        {"a missing folder", [] {}, KEEP_EXISTING, std::errc::no_such_file_or_directory, {}},
#ifndef _WIN32
        {"a link to a file, kept",
         [] {
             test::WriteFile("target", "old");
             fs::create_symlink("target", "file");
         },
         KEEP_EXISTING,
         std::errc::file_exists,
         {"file", "target"}},
        {"a link to a file: the link is replaced, the file it points to is not",
         [] {
             test::WriteFile("target", "old");
             fs::create_symlink("target", "file");
         },
         REPLACE_EXISTING,
         {},
         {"file", "target"}},
        {"a link to nowhere, kept",
         [] { fs::create_symlink("nowhere", "file"); },
         KEEP_EXISTING,
         std::errc::file_exists,
         {"file"}},
        {"a pipe, never replaced",
         [] { ASSERT_EQ(mkfifo("file", 0600), 0); },
         REPLACE_EXISTING,
         std::errc::file_exists,
         {"file"}},
#endif
    };
    // Every case gets its own temporary folder, so nothing one case prepares is seen by the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScopedTempDir dir;
        c.prepare();
        // Only this case writes into a folder that does not exist. All the others write straight
        // into the test folder.
        const std::string path = std::string(c.what) == "a missing folder" ? "missing/file" : "file";
        const std::error_code error = Write(path, c.existing);
        if (c.error == std::errc{}) {
            EXPECT_FALSE(error) << error.message();
        } else {
            EXPECT_EQ(error, c.error) << error.message();
        }
        // The list of files must match exactly, so a stray temporary name fails the case whether
        // the write succeeded or not.
        EXPECT_EQ(test::FilesUnder("."), c.left); // no temporary either way
        if (fs::is_regular_file("file")) {        // through a link too; a pipe would not answer
            EXPECT_EQ(test::ReadFile("file"), c.error == std::errc{} ? "new" : "old");
            // A replaced link must become a plain file, not a link that now points at the new
            // bytes.
            EXPECT_FALSE(c.error == std::errc{} && fs::is_symlink("file"));
        }
        // Whatever the rule, the file a link points to keeps its old content, so no write ever
        // goes through the link.
        if (fs::exists("target")) {
            EXPECT_EQ(test::ReadFile("target"), "old");
        }
    }
}

// A writer returning false is reported as invalid_argument, and the file under the final name is
// left untouched.
TEST(AtomicFile, AFailedWriteLeavesTheOldFile)
{
    test::ScopedTempDir dir;
    test::WriteFile("file", "old");
    // A writer that gives up half way: the old file stays, no temporary is left.
    EXPECT_EQ(WriteFileAtomically("file", REPLACE_EXISTING,
                                  [](IByteSink& out) {
                                      out.Write("partly");
                                      return false;
                                  }),
              std::errc::invalid_argument);
    EXPECT_EQ(test::ReadFile("file"), "old");
    EXPECT_EQ(test::FilesUnder("."), (std::vector<std::string>{"file"}));

    // A pending file not committed takes its temporary with it.
    {
        // While the pending file lives, its temporary sits beside "file", which makes two entries.
        // Leaving the scope without committing removes it.
        PendingFile pending;
        ASSERT_TRUE(pending.Create("other"));
        pending.Sink().Write("bytes");
        ASSERT_TRUE(pending.Finish());
        EXPECT_EQ(test::FilesUnder(".").size(), 2u);
    }
    EXPECT_EQ(test::FilesUnder("."), (std::vector<std::string>{"file"}));
}

TEST(AtomicFile, LargeContentPassesWhole)
{
    test::ScopedTempDir dir;
    std::string content;
    // The bytes i * 7 wrap through every char value and include zero, so binary content and
    // embedded NULs must pass unchanged.
    for (int i = 0; i < 100000; ++i) {
        content += static_cast<char>(i * 7);
    }
    // An empty error code means success, hence ASSERT_FALSE.
    ASSERT_FALSE(WriteFileAtomically("big", KEEP_EXISTING, [&](IByteSink& out) {
        // Pieces of every size around the buffer's, and one larger than it.
        size_t at = 0;
        // The piece sizes run 1, 4, 13, 40, 121, and so on up to 29524, which together make 44281
        // bytes. The final piece is then capped at the remaining 55719.
        for (size_t size = 1; at < content.size(); size = size * 3 + 1) {
            const size_t n = std::min(size, content.size() - at);
            if (!out.WriteBytes(content.data() + at, n)) {
                return false;
            }
            at += n;
        }
        return true;
    }));
    EXPECT_EQ(test::ReadFile("big"), content);
}

TEST(AtomicFile, MessagesCarryTheSystemsReason)
{
    // The trailing newline is dropped and the system's message is appended after a colon. With an
    // empty error code, the text comes back as given.
    EXPECT_EQ(WithReason("書けません\n", std::make_error_code(std::errc::no_space_on_device)),
              "書けません: No space left on device");
    EXPECT_EQ(WithReason("書けません", {}), "書けません");
}

} // namespace
} // namespace softkey
