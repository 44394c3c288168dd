// Reading the options of a command line.
#include "cli/CommandOptions.h"

namespace softkey {

std::optional<std::string> OptionValue(const std::vector<std::string>& args, size_t& i,
                                       std::initializer_list<const char*> names, bool* missing)
{
    const std::string& arg = args[i];
    for (const std::string name : names) {
        if (arg == name) {
            if (i + 1 >= args.size()) {
                *missing = true;
                return std::string();
            }
            return args[++i];
        }
        if (arg.rfind(name + "=", 0) == 0) {
            return arg.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

} // namespace softkey
