// A program's options declared once, in a table that reads its command line, words its
// usage errors and writes the option lines of its help.
#pragma once

#include "cli/Command.h"
#include "picture/HandwritingPicture.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace softkey {

// One option as the command line writes it and the help shows it: -o VALUE, -o=VALUE,
// --output-dir VALUE or --output-dir=VALUE when it takes a value, else -o or --output-dir
// alone. Options are never joined (-qo) nor given their value without "=" (-oDIR).
struct OptionDeclaration {
    // 'o' for -o; 0 when there is none.
    char shortName = 0;
    // "output-dir" for --output-dir.
    const char* longName = "";
    // The value's name in the help ("DIR"); none for an option without a value, unless it
    // has a fixed set of values, which the help then shows in its place.
    const char* argument = nullptr;
    // The values it takes when they are a fixed set: "jpeg|png|svg".
    const char* values = nullptr;
    // What its usage error says it needs ("a folder"); a fixed set says it itself ("jpeg,
    // png or svg").
    const char* needs = nullptr;
    // An empty value is not what it needs either.
    bool refusesEmpty = false;
    // A test of its own that the value must pass, when it needs more than a fixed set.
    bool (*accepts)(const std::string& value) = nullptr;
    // Its lines in the help, "\n" between them.
    const char* help = "";
};

// The options every program takes, last in its help.
inline constexpr OptionDeclaration HELP_OPTION = {
    .shortName = 'h', .longName = "help", .help = "show this help and exit"};
inline constexpr OptionDeclaration VERSION_OPTION = {
    .shortName = 'V', .longName = "version", .help = "show the version and exit"};

// The usage error an option's value met, or nothing when it was taken.
using OptionRefusal = std::optional<std::string>;

// Takes the picture format named name (one of the option's values) into format, or refuses
// one this build cannot write.
OptionRefusal TakePictureFormat(const std::string& name, PictureFormat& format);

// An option of a program: how it is written and read, and what it does to the program's
// options. take gets the value (empty for an option without one) once it was read as
// fitting the declaration; it may still refuse it with a usage error of its own ("this
// build cannot write png pictures").
template <class Options> struct CommandOption {
    OptionDeclaration declared;
    OptionRefusal (*take)(Options& options, const std::string& value);
};

// How a program reads what is not one of its options, and lays out its help.
struct CommandSyntax {
    // Arguments that are no option are operands, and "--" makes every argument after it one;
    // otherwise every such argument is a usage error.
    bool operands = true;
    // A value refused is named with the whole argument ("--paper=a3 needs ...") rather
    // than the option as written ("--paper needs ...").
    bool namesWholeArgument = false;
    // The column where the options' help texts begin; an option's name that reaches it
    // has its text start on the next line.
    size_t helpColumn = 24;
};

// args[i] read as the option declared so: nothing when it is another argument. Else the value
// (i moved past it when it was the next argument), or the usage error when the value is
// missing or not what the option needs.
struct OptionRead {
    std::string value;
    std::optional<std::string> usageError;
};
std::optional<OptionRead> ReadOption(const CommandSyntax& syntax, const OptionDeclaration& declared,
                                     const std::vector<std::string>& args, size_t& i);

// An argument that is none of the program's options: the help, the version, "--", an
// operand (added to operands) or a usage error. An end without a run, or nothing.
std::optional<CommandExit> ReadOtherArgument(const CommandSyntax& syntax, const std::string& arg, bool& optionsDone,
                                             std::vector<std::string>& operands);

// "  -o, --output-dir DIR  write the pages..." and its further lines, each ending in "\n".
std::string OptionHelp(const CommandSyntax& syntax, const OptionDeclaration& declared);

// The end of a command line that is wrong, as text says ("unknown option --bogus").
inline CommandExit UsageError(std::string text)
{
    return {CommandExit::USAGE_ERROR, std::move(text)};
}

// Reads args into options and operands, in their order, the last of an option given twice
// winning: the help, the version or the first usage error ends it, else nothing.
template <class Options>
std::optional<CommandExit> ReadCommandLine(const CommandSyntax& syntax, std::span<const CommandOption<Options>> table,
                                           const std::vector<std::string>& args, Options& options,
                                           std::vector<std::string>& operands)
{
    bool optionsDone = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (optionsDone) {
            operands.push_back(args[i]);
            continue;
        }
        bool known = false;
        for (const CommandOption<Options>& option : table) {
            if (const std::optional<OptionRead> read = ReadOption(syntax, option.declared, args, i)) {
                if (read->usageError) {
                    return UsageError(*read->usageError);
                }
                if (OptionRefusal refused = option.take(options, read->value)) {
                    return UsageError(std::move(*refused));
                }
                known = true;
                break;
            }
        }
        if (!known) {
            if (std::optional<CommandExit> end = ReadOtherArgument(syntax, args[i], optionsDone, operands)) {
                return end;
            }
        }
    }
    return std::nullopt;
}

// The help of a program: head, a line or more for each option of table and the help and
// version options, then tail.
template <class Options>
std::string CommandHelp(const char* head, const CommandSyntax& syntax, std::span<const CommandOption<Options>> table,
                        const char* tail)
{
    std::string help = head;
    for (const CommandOption<Options>& option : table) {
        help += OptionHelp(syntax, option.declared);
    }
    return help + OptionHelp(syntax, HELP_OPTION) + OptionHelp(syntax, VERSION_OPTION) + tail;
}

} // namespace softkey
