// Reading and writing the page options the window remembers.
#include "page/PageOptionsFile.h"

#include "platform/Files.h"
#include "platform/SettingsFile.h"
#include "platform/Texts.h"

#include <cstdio>
#include <system_error>

namespace softkey {

// Starts from the defaults of PageOptions and changes only the fields that a known name with an
// accepted value sets; for a name given twice, the last accepted value wins.
PageOptions ParsePageOptions(std::string_view text)
{
    PageOptions options;
    for (const std::string_view line : SplitLines(text)) {
        // Lines are split at their first '=', so a value may itself hold '='. Name and value are
        // compared untrimmed, so "page-style = modern" sets nothing.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view name = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (name == "page-style") {
            if (const auto style = PageStyleFromName(value)) {
                options.style = *style;
            }
        } else if (name == "pictures") {
            // A format this build cannot write (PNG without libpng) keeps the default, so a file
            // from another build never picks a format the writer would refuse.
            if (const auto format = PictureFormatFromName(value); format && CanWritePictureFormat(*format)) {
                options.pictures = *format;
            }
        }
    }
    return options;
}

std::string PageOptionsText(const PageOptions& options)
{
    // Writes both names in the form ParsePageOptions reads, e.g.
    // "page-style=modern\npictures=svg\n", so parsing this text gives the same options back.
    return std::string("page-style=") + PageStyleName(options.style) +
           "\npictures=" + PictureFormatName(options.pictures) + "\n";
}

PageOptions ReadPageOptions(const std::filesystem::path& file, IMessages& messages)
{
    const std::optional<std::string> text = ReadSettingsFile(file, texts::PAGE_OPTIONS_NOT_READ, messages);
    return text ? ParsePageOptions(*text) : PageOptions{};
}

bool WritePageOptions(const std::filesystem::path& file, const PageOptions& options)
{
    return WriteSettingsFile(file, PageOptionsText(options));
}

} // namespace softkey
