// The services of the desktop that the conversion driver and the windows ask for.
#pragma once

#include "platform/AtomicFile.h"
#include "platform/Messages.h"
#include "platform/Texts.h"

#include <optional>
#include <string>

namespace softkey {

// Where a page goes, as the user chose it.
struct SaveTarget {
    std::string path;                      // the full path
    ExistingFile existing = KEEP_EXISTING; // REPLACE_EXISTING when the user agreed to replace a file there

    bool operator==(const SaveTarget&) const = default;
};

// The answers a question offers: yes or no, or save, discard or stay (cancel).
enum class Choices { YesNo, SaveDiscardCancel };
// Yes also stands for save, No for discard.
enum class Answer { Yes, No, Cancel };

class IPlatform : public IMessages {
public:
    // Asks the user a question and waits for the answer, which is one of choices.
    virtual Answer Ask(const std::string& question, Choices choices) = 0;

    // Asks where the page for an ink file goes, proposing baseName. Returns the path the
    // user confirmed, or nothing when the user cancelled.
    virtual std::optional<SaveTarget> ChooseSaveFile(const std::string& baseName) = 0;
    // Tells the user that the page at path was not written because a file of that name is
    // there and was not to be replaced.
    virtual void ShowNameTaken(const std::string& path)
    {
        ShowFileMessage(texts::PAGE_NAME_TAKEN, path, MessageIcon::Warning);
    }
    // The file whose page the next save-file question is for; a dialog may start in its
    // folder. Nothing by default.
    virtual void SetConvertedFile(const std::string& /*inkPath*/) { }
    // The page the last save-file question chose was written; the next dialog may start
    // in its folder. Nothing by default.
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
