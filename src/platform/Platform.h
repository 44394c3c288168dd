// The services of the desktop that the conversion driver and the windows ask for: messages,
// questions, file and folder dialogs, and opening documents.
#pragma once

#include "platform/Messages.h"

#include <optional>
#include <string>

namespace softkey {

// The answers a question offers: yes or no, or save, discard or stay (cancel).
enum class Choices { YesNo, SaveDiscardCancel };
// Yes also stands for save, No for discard.
enum class Answer { Yes, No, Cancel };

class IPlatform : public IMessages {
public:
    // Asks the user a question and waits for the answer, which is one of choices.
    virtual Answer Ask(const std::string& question, Choices choices) = 0;

    // Hints on where the file and folder dialogs start: the ink file whose page is placed
    // next, and the page the conversion wrote last. A dialog may start in the folder of the
    // one until a page was written, and in the folder of the last page written after that.
    // Nothing by default.
    virtual void SetConvertedFile(const std::string& /*inkPath*/) { }
    virtual void PageWritten(const std::string& /*path*/) { }

    // Asks where a file other than a page goes (the key sheet, say), proposing
    // proposedName and offering files of one kind: filter as "PDF (*.pdf)", suffix the
    // extension a name without one gets. Nothing when the user cancelled.
    virtual std::optional<std::string> ChooseFileToWrite(const std::string& proposedName, const std::string& filter,
                                                         const std::string& suffix)
    {
        (void)proposedName;
        (void)filter;
        (void)suffix;
        return std::nullopt;
    }

    // Asks for a folder (an existing one, or one the user names), titled title, proposing
    // proposed when it is not empty (the folder chosen last time, say). Nothing when the
    // user cancelled, and by default.
    virtual std::optional<std::string> ChooseFolder(const std::string& title, const std::string& proposed)
    {
        (void)title;
        (void)proposed;
        return std::nullopt;
    }

    // Opens a document (a converted page, the help page) in the user's default
    // application. Returns false when that could not be started.
    virtual bool OpenDocument(const std::string& path) = 0;
};

} // namespace softkey
