// What every reader refuses before reading: a FIFO, a device or a socket in place of a
// file (opening one could wait forever, reading one never end), and key files and page
// options far larger than any real one. Each refusal is told, naming why.
#include "TestSupport.h"

#include "ink/InkFile.h"
#include "keyboard/EditableKeyLayout.h"
#include "page/PageOptionsFile.h"
#include "platform/Files.h"
#include "testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace softkey {
namespace {

namespace fs = std::filesystem;

// A reader of one file that the user names or that lives in the key folder. read says
// whether it took anything from the file.
struct Reader {
    const char* file; // its name in the folder read
    std::string message;
    MessageIcon icon;
    std::function<bool(const fs::path& folder, IMessages& messages)> read;
};

const std::vector<Reader>& Readers()
{
    static const std::vector<Reader> readers = {
        {"page.ink", "ファイルのオープンで異常が発生しました。", MessageIcon::None,
         [](const fs::path& folder, IMessages& messages) {
             CInkFile ink;
             ink.SetPath(PathToUtf8(folder / "page.ink"));
             return ink.DoParse(messages);
         }},
        {KEY_FILE_NAME, "ソフトＫＢ定義ファイルがオープンできません。", MessageIcon::Warning,
         [](const fs::path& folder, IMessages& messages) {
             CKeyLayout layout;
             return layout.Load(folder, false, messages);
         }},
        {KEY_FLAGS_FILE_NAME, "キー再定可否ファイルがオープンできません。", MessageIcon::Warning,
         [](const fs::path& folder, IMessages& messages) {
             CEditableKeyLayout layout;
             return layout.LoadEditFlags(folder, messages);
         }},
        {PAGE_OPTIONS_FILE_NAME, "ページの形式を読み込めないため、既定の形式を使います。", MessageIcon::Warning,
         [](const fs::path& folder, IMessages& messages) {
             return ReadPageOptions(folder / PAGE_OPTIONS_FILE_NAME, messages) != PageOptions{};
         }},
    };
    return readers;
}

#ifndef _WIN32
TEST(RefusedFiles, WhatIsNoRegularFileIsNeitherOpenedNorWaitedOn)
{
    test::ScopedTempDir dir;
    struct Kind {
        const char* folder;
        const char* reason;
        std::function<void(const fs::path&)> make;
    } kinds[] = {
        // Nobody writes into the FIFO: opening it the ordinary way would wait for ever.
        {"fifo", "通常のファイルではなく名前付きパイプです。",
         [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        // A name for a device that never ends.
        {"device", "通常のファイルではなくデバイスです。",
         [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }},
        {"socket", "通常のファイルではなくソケットです。",
         [](const fs::path& path) {
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_GE(fd, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(path.native().size(), sizeof address.sun_path);
             path.native().copy(address.sun_path, path.native().size());
             EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             close(fd);
         }},
    };
    for (const Kind& kind : kinds) {
        fs::create_directory(kind.folder);
        for (const Reader& reader : Readers()) {
            kind.make(fs::path(kind.folder) / reader.file);
            ScriptedPlatform platform;
            EXPECT_FALSE(reader.read(kind.folder, platform)) << kind.folder << "/" << reader.file;
            EXPECT_EQ(platform.messages, (std::vector<ShownMessage>{{reader.message + kind.reason, reader.icon}}))
                << kind.folder << "/" << reader.file;
        }
    }
}
#endif

TEST(RefusedFiles, KeyFilesAndPageOptionsUpToTheSizeCap)
{
    test::ScopedTempDir dir;
    // Real content, then line ends up to the size tried: the files read as their first lines.
    const std::pair<const char*, std::string> files[] = {
        {KEY_FILE_NAME, "\"0\",\"0\",\"0\",\"0\",\"0\",\"9\",\"10\"\r\n\"0\",\"0\",\"10\",\"10\",\"a\"\r\n"},
        {KEY_FLAGS_FILE_NAME, "1,1,1,1,1,1,1,1,1\r\n"},
        {PAGE_OPTIONS_FILE_NAME, "page-style=modern\r\n"},
    };
    for (const auto& [name, content] : files) {
        const Reader& reader = *std::find_if(Readers().begin(), Readers().end(),
                                             [name = name](const Reader& r) { return r.file == std::string(name); });
        for (const size_t size : {MAX_SETTINGS_FILE_BYTES, MAX_SETTINGS_FILE_BYTES + 1}) {
            test::WriteFile(name, content + std::string(size - content.size(), '\n'));
            ScriptedPlatform platform;
            const bool read = reader.read(".", platform);
            if (size == MAX_SETTINGS_FILE_BYTES) {
                EXPECT_TRUE(read) << name;
                EXPECT_TRUE(platform.messages.empty()) << name;
            } else {
                EXPECT_FALSE(read) << name;
                EXPECT_EQ(platform.messages,
                          (std::vector<ShownMessage>{
                              {reader.message + "ファイルが大きすぎます（上限 1048576 バイト）。", reader.icon}}))
                    << name;
            }
        }
    }
}

} // namespace
} // namespace softkey
