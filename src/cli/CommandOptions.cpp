// Reading a command line through its program's table of options, and the options' help.
#include "cli/CommandOptions.h"

#include "cli/Console.h"

#include <algorithm>
#include <string_view>

namespace softkey {

namespace {

// The values of a fixed set, "jpeg|png|svg", in their order.
std::vector<std::string_view> SplitValues(std::string_view values)
{
    std::vector<std::string_view> split;
    // The loop runs while start <= size, so a trailing "|" or an empty string still gives a last,
    // empty value. For "jpeg|png", find gives 4, which yields "jpeg" and start 5; npos is clamped
    // to 8, which yields "png" and start 9, and the loop ends.
    for (size_t start = 0; start <= values.size();) {
        const size_t end = std::min(values.find('|', start), values.size());
        split.push_back(values.substr(start, end - start));
        start = end + 1;
    }
    return split;
}

// What a fixed set of values says in a usage error: "jpeg, png or svg".
std::string OneOf(std::string_view values)
{
    const std::vector<std::string_view> split = SplitValues(values);
    std::string said;
    for (size_t i = 0; i < split.size(); ++i) {
        // There is no separator before the first value, " or " before the last and ", " before the
        // others, so "jpeg|png|svg" gives "jpeg, png or svg" and one value gives only itself.
        said += i == 0 ? "" : i + 1 == split.size() ? " or " : ", ";
        said += split[i];
    }
    return said;
}

// How the command line writes the option: -o, when it has a short name, and --output-dir.
std::vector<std::string> Spellings(const OptionDeclaration& declared)
{
    std::vector<std::string> spellings;
    if (declared.shortName != 0) {
        spellings.push_back({'-', declared.shortName});
    }
    spellings.push_back("--" + std::string(declared.longName));
    return spellings;
}

// Whether arg is the option alone: -o or --output-dir.
bool IsOption(const OptionDeclaration& declared, const std::string& arg)
{
    const std::vector<std::string> spellings = Spellings(declared);
    return std::find(spellings.begin(), spellings.end(), arg) != spellings.end();
}

// The option as written in "-o=VALUE" or "--output-dir=VALUE", when arg is one of them.
std::optional<std::string> NameBeforeValue(const OptionDeclaration& declared, const std::string& arg)
{
    for (const std::string& name : Spellings(declared)) {
        // rfind at position 0 tests for a prefix, and the "=" is part of it: "--output-dir=x"
        // matches, but "--output-directory" does not.
        if (arg.rfind(name + "=", 0) == 0) {
            return name;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<OptionRead> ReadOption(const CommandSyntax& syntax, const OptionDeclaration& declared,
                                     const std::vector<std::string>& args, size_t& i)
{
    const std::string& arg = args[i];
    // An option with neither an argument nor fixed values matches only its bare spelling, so
    // "-q=1" is not read as it and falls through to the other arguments.
    if (declared.argument == nullptr && declared.values == nullptr) {
        return IsOption(declared, arg) ? std::optional<OptionRead>(OptionRead{}) : std::nullopt;
    }
    std::string name = arg;
    OptionRead read;
    bool missing = false;
    if (IsOption(declared, arg)) {
        // A bare spelling as the last argument has no value; it is marked missing instead of being
        // read past the end of args, and the usage error below names it.
        missing = i + 1 >= args.size();
        if (!missing) {
            // The pre-increment moves i onto the value, so the caller's loop goes on after it.
            read.value = args[++i];
        }
    } else if (std::optional<std::string> before = NameBeforeValue(declared, arg)) {
        name = *before;
        // The value is everything after the first "=". It may hold more "=" or be empty:
        // "--output-dir=" gives "".
        read.value = arg.substr(name.size() + 1);
    } else {
        return std::nullopt;
    }
    const auto isOneOf = [&read](std::string_view values) {
        const std::vector<std::string_view> split = SplitValues(values);
        return std::find(split.begin(), split.end(), read.value) != split.end();
    };
    // The checks run in this order: the value is present, it is one of the fixed set, it is not
    // empty when refusesEmpty, and it passes accepts. Because of &&, accepts only runs when the
    // earlier checks pass.
    const bool fits = !missing && (declared.values == nullptr || isOneOf(declared.values)) &&
                      !(declared.refusesEmpty && read.value.empty()) &&
                      (declared.accepts == nullptr || declared.accepts(read.value));
    if (!fits) {
        const std::string needs = declared.values != nullptr ? OneOf(declared.values) : std::string(declared.needs);
        // With namesWholeArgument, "--paper=a3" is named whole, else only "--paper". In the
        // two-argument form arg and name are the same.
        read.usageError = (syntax.namesWholeArgument ? arg : name) + " needs " + needs;
    }
    return read;
}

std::optional<CommandExit> ReadOtherArgument(const CommandSyntax& syntax, const std::string& arg, bool& optionsDone,
                                             std::vector<std::string>& operands)
{
    // Help and version are recognized only after the table has been tried, and even when the
    // syntax takes no operands.
    if (IsOption(HELP_OPTION, arg)) {
        return CommandExit{CommandExit::HELP, {}};
    }
    if (IsOption(VERSION_OPTION, arg)) {
        return CommandExit{CommandExit::VERSION, {}};
    }
    // Without operands, every argument left over is "unknown argument", including "--" and plain
    // words.
    if (!syntax.operands) {
        return UsageError("unknown argument " + EscapeRecordField(arg));
    }
    if (arg == "--") {
        optionsDone = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
        return UsageError("unknown option " + EscapeRecordField(arg));
    } else {
        operands.push_back(arg);
    }
    return std::nullopt;
}

std::string OptionHelp(const CommandSyntax& syntax, const OptionDeclaration& declared)
{
    // Without a short name, six spaces stand where "  -o, " would be, so the long names line up.
    std::string line = declared.shortName != 0 ? std::string("  -") + declared.shortName + ", " : std::string(6, ' ');
    line += std::string("--") + declared.longName;
    if (const char* value = declared.argument != nullptr ? declared.argument : declared.values) {
        line += std::string(" ") + value;
    }
    const std::string indent(syntax.helpColumn, ' ');
    // With helpColumn 24, "  -o, --output-dir DIR" (22 characters) gets two spaces; a line of 24
    // or more ends and its text starts on the next line under the column.
    line += line.size() < syntax.helpColumn ? std::string(syntax.helpColumn - line.size(), ' ') : "\n" + indent;
    // Each "\n" in the help is followed by the indent, so later lines start at the same column.
    for (const char* c = declared.help; *c != '\0'; ++c) {
        line += *c;
        if (*c == '\n') {
            line += indent;
        }
    }
    return line + "\n";
}

OptionRefusal TakePictureFormat(const std::string& name, PictureFormat& format)
{
    // value() relies on name being one of the option's fixed values, which ReadOption has checked;
    // a name PictureFormatFromName does not know would throw std::bad_optional_access.
    const PictureFormat named = PictureFormatFromName(name).value();
    if (!CanWritePictureFormat(named)) {
        return "this build cannot write " + name + " pictures (it was built without libpng)";
    }
    // On a refusal format is left unchanged.
    format = named;
    return {};
}

} // namespace softkey
