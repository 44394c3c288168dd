// What the command tests share: a scratch folder with a key layout and two ink files,
// and a settings folder of its own.
#pragma once

#include "TestSupport.h"

#include "cli/Command.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace softkey::test {

// What a command gave: its exit status and what it wrote on stdout and stderr.
struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

// An end of a command line without a run, in a few words: "help", "version" or
// "error: TEXT".
inline std::string Describe(const CommandExit& exit)
{
    return exit.kind == CommandExit::HELP      ? "help"
           : exit.kind == CommandExit::VERSION ? "version"
                                               : "error: " + exit.usageError;
}

// The user's settings folder of the commands a test runs, in-process or as programs:
// config/softkey in its scratch folder, never the real one.
inline void SetSettingsRoot(const std::filesystem::path& root)
{
#ifdef _WIN32
    _wputenv_s(L"APPDATA", root.wstring().c_str());
#else
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
#endif
}

// A name that could break a line of stdout or a message on stderr, or reach the terminal
// as its commands, and how the programs show it.
struct AwkwardName {
    std::string name;
    std::string shown;
};

// Such names, and a Japanese one that stays as it is; only it where names are UTF-16
// (Windows).
inline std::vector<AwkwardName> AwkwardNames()
{
    return {
#ifndef _WIN32
        {"new\n\x1b[2J", "new\\n\\x1b[2J"}, {"tab\there", "tab\\there"},
        {"\xff\xfe", "\\xff\\xfe"},         {"back\\slash", "back\\\\slash"},
#endif
        {"手書き メモ", "手書き メモ"},
    };
}

// A scratch folder holding softKB.skb, whose one key types "A"; page1.ink, a tap on it;
// bad.ink, which is no ink file; and an empty folder out.
class CommandFolder : public testing::Test {
protected:
    void SetUp() override
    {
        SetSettingsRoot(dir.path() / "config");
        WriteFile("softKB.skb", "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\"\r\n"
                                "\"1000\",\"1000\",\"3000\",\"5000\",\"A\"\r\n");
        WriteFile("page1.ink", InkBytes().TapAt(1500, 1500).str());
        WriteFile("bad.ink", "nothing");
        std::filesystem::create_directory("out");
    }
    // As the converter prints it: absolute, with the system's separators.
    std::string Abs(const std::string& name) const
    {
        return PathToUtf8((dir.path() / PathOf(name)).lexically_normal());
    }

    ScopedTempDir dir;
};

} // namespace softkey::test
