// The channel through which the conversion core tells the user why something failed.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace softkey {

enum class MessageIcon { None, Warning };

// A text of the table with its places filled: %1 by the first argument, %2 by the second
// and so on, each where it first stands.
inline std::string FillIn(std::string_view text, std::initializer_list<std::string_view> arguments)
{
    std::string filled;
    size_t from = 0;
    while (from < text.size()) {
        const size_t mark = text.find('%', from);
        if (mark == std::string_view::npos || mark + 1 >= text.size() || text[mark + 1] < '1' || text[mark + 1] > '9' ||
            static_cast<size_t>(text[mark + 1] - '1') >= arguments.size()) {
            const size_t end = mark == std::string_view::npos ? text.size() : mark + 1;
            filled.append(text.substr(from, end - from));
            from = end;
            continue;
        }
        filled.append(text.substr(from, mark - from));
        filled.append(arguments.begin()[text[mark + 1] - '1']);
        from = mark + 2;
    }
    return filled;
}

// Every failure is reported at once, as one modal message with an OK button.
// Texts are UTF-8; the GUI shows a message box, the command line prints to stderr,
// tests record them.
class IMessages {
public:
    virtual ~IMessages() = default;
    virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;
    // A message about one file names it: by default the text, then the path on a line
    // of its own.
    virtual void ShowFileMessage(const std::string& text, const std::string& path, MessageIcon icon)
    {
        std::string shown = text;
        while (!shown.empty() && shown.back() == '\n') {
            shown.pop_back();
        }
        ShowMessage(shown + "\n" + path, icon);
    }
    // A file's name as the text of a message holds it, where FillIn puts it: the path as it
    // is, by default.
    virtual std::string NameInText(const std::string& path) const { return path; }
};

} // namespace softkey
