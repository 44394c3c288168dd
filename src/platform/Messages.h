// The channel through which the conversion core tells the user why something failed.
#pragma once

#include <string>

namespace softkey {

enum class MessageIcon { None, Warning };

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
};

} // namespace softkey
