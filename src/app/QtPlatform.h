// The desktop services of the Qt windows: message boxes, questions, file and folder
// dialogs and opening documents with the user's default application.
#pragma once

#include "platform/Platform.h"

#include <QString>

class QWidget;

namespace softkey {

class QtPlatform : public IPlatform {
public:
    // Message boxes, questions and file dialogs are modal to the dialog in front when
    // there is one, else to owner (may be null), and open over its middle.
    explicit QtPlatform(QWidget* window = nullptr) : owner(window) { }
    void SetOwner(QWidget* window) { owner = window; }

    void ShowMessage(const std::string& text, MessageIcon icon) override;
    // A question box over the owner: はい/いいえ, or 保存/破棄/キャンセル with cancel as
    // the default.
    Answer Ask(const std::string& question, Choices choices) override;
    // Where the save dialog of a page (SaveDialogPages) and the folder dialog start: in
    // the folder of the ink file until a page was written, and in the folder of the last
    // page written after that.
    void SetConvertedFile(const std::string& inkPath) override;
    void PageWritten(const std::string& path) override;
    // A folder dialog that starts in the folder proposed when it is one, else where the
    // save dialog of a page would.
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& proposed) override;
    // A save dialog of one kind of file, asking before it replaces one.
    std::optional<std::string> ChooseFileToWrite(const std::string& proposedName, const std::string& filter,
                                                 const std::string& suffix) override;
    // Hands the file to the desktop by URL, never through a shell command line.
    bool OpenDocument(const std::string& path) override;

    // The parent of a message, question or file dialog: the dialog in front when there
    // is one, else the owner.
    QWidget* MessageParent() const;
    // Where a file dialog starts, as the hints above say; empty before the first hint.
    QString StartFolder() const;

private:
    QWidget* owner;
    QString inkFolder;  // of the file being converted
    QString lastFolder; // where the last page was written; empty until one was
};

} // namespace softkey
