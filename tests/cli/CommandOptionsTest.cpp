// The option tables of the command-line programs: the help lines a table writes, and each
// program's table read against itself (names taken once, values refused in one wording).
#include "cli/CommandOptions.h"
#include "cli/ConvertCommand.h"
#include "cli/NotebookCommand.h"
#ifdef SOFTKEY_HAVE_DRAWING
#include "cli/SheetCommand.h"
#endif

#include <gtest/gtest.h>

#include <set>

namespace softkey {
namespace {

// The options the small table fills: none, only its help and its reading matter here.
struct Unfilled { };

// A name that ends one short of the column and one that reaches it, a fixed set shown as
// the value, and texts of one and of two lines.
constexpr CommandOption<Unfilled> SMALL_TABLE[] = {
    {{.shortName = 'q', .longName = "quiet", .help = "say nothing"},
     [](Unfilled&, const std::string&) -> OptionRefusal { return {}; }},
    {{.longName = "size", .values = "s|m|l", .help = "the paper\nof the page"},
     [](Unfilled&, const std::string&) -> OptionRefusal { return {}; }},
    {{.shortName = 'f', .longName = "file", .argument = "FILE", .needs = "a file", .help = "where"},
     [](Unfilled&, const std::string&) -> OptionRefusal { return {}; }},
};

TEST(CommandOptions, HelpLinesFollowTheTable)
{
    EXPECT_EQ(CommandHelp("Usage: x\n", CommandSyntax{.helpColumn = 18},
                          std::span<const CommandOption<Unfilled>>(SMALL_TABLE), "end\n"),
              "Usage: x\n"
              "  -q, --quiet     say nothing\n"
              "      --size s|m|l\n"
              "                  the paper\n"
              "                  of the page\n"
              "  -f, --file FILE where\n"
              "  -h, --help      show this help and exit\n"
              "  -V, --version   show the version and exit\n"
              "end\n");
}

// The usage error a command line ends with, or "" when it ends otherwise.
template <class Options> std::string UsageErrorOf(const ParsedCommand<Options>& parsed)
{
    const auto* exit = std::get_if<CommandExit>(&parsed);
    return exit != nullptr && exit->kind == CommandExit::USAGE_ERROR ? exit->usageError : "";
}

// Reads a program's table against itself: no name is taken twice (nor the help's or the
// version's); an option missing its value and one given a value outside its fixed set are
// refused in one wording; every value of a fixed set is taken. rest completes a command
// line that runs.
template <class Options>
void CheckTable(std::span<const CommandOption<Options>> table,
                ParsedCommand<Options> (*parse)(const std::vector<std::string>&), const std::vector<std::string>& rest)
{
    std::set<std::string> names = {"-h", "--help", "-V", "--version"};
    for (const CommandOption<Options>& option : table) {
        const OptionDeclaration& declared = option.declared;
        const std::string name = std::string("--") + declared.longName;
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second);
        if (declared.shortName != 0) {
            EXPECT_TRUE(names.insert(std::string{'-', declared.shortName}).second);
        }
        if (declared.argument == nullptr && declared.values == nullptr) {
            continue;
        }
        const std::string missing = UsageErrorOf(parse({name}));
        EXPECT_EQ(missing.rfind(name + " needs ", 0), 0u) << missing;
        if (declared.shortName != 0) {
            const std::string shortName{'-', declared.shortName};
            EXPECT_EQ(UsageErrorOf(parse({shortName})), shortName + missing.substr(name.size()));
        }
        if (declared.values == nullptr) {
            continue;
        }
        std::vector<std::string> args = rest;
        args.insert(args.begin(), {name, "bogus"});
        EXPECT_EQ(UsageErrorOf(parse(args)), missing);
        for (std::string_view values = declared.values; !values.empty();) {
            const std::string value(values.substr(0, values.find('|')));
            values.remove_prefix(std::min(values.size(), value.size() + 1));
            args[1] = value;
            // A build without a library may refuse it, in its own words.
            std::string error;
            EXPECT_NO_THROW(error = UsageErrorOf(parse(args))) << value;
            EXPECT_EQ(error.find(" needs "), std::string::npos) << value;
        }
    }
}

TEST(CommandOptions, EachProgramsTableReadsItsOwnValues)
{
    CheckTable(ConvertOptionTable(), ParseConvertCommand, {"p.ink"});
    CheckTable(NotebookOptionTable(), ParseNotebookCommand, {"ink", "site"});
#ifdef SOFTKEY_HAVE_DRAWING
    CheckTable(SheetOptionTable(), ParseSheetCommand, {"-o", "s.pdf"});
#endif
}

} // namespace
} // namespace softkey
