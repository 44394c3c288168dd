// The desktop services of the Qt windows: message boxes, the save-file dialog and
// opening documents with the user's default application.
#pragma once

#include "platform/Platform.h"

#include <QString>

class QWidget;

namespace softkey {

class QtPlatform : public IPlatform {
public:
    // Dialogs are modal to owner (may be null); message boxes and questions to the
    // dialog in front when there is one, else to owner.
    explicit QtPlatform(QWidget* window = nullptr) : owner(window) { }
    void SetOwner(QWidget* window) { owner = window; }

    void ShowMessage(const std::string& text, MessageIcon icon) override;
    // A question box over the owner: はい/いいえ, or 保存/破棄/キャンセル with cancel as
    // the default.
    Answer Ask(const std::string& question, Choices choices) override;
    // The save-file dialog: HTML or text filters, default extension html, asking
    // before it replaces an existing file (the dialog's own question) or creates a new
    // one (through Ask).
    // It starts in the folder of the ink file the first time, and in the folder last
    // chosen after that.
    std::optional<SaveTarget> ChooseSaveFile(const std::string& baseName) override;
    void SetConvertedFile(const std::string& inkPath) override;
    // A save dialog of one kind of file, asking before it replaces one.
    std::optional<std::string> ChooseFileToWrite(const std::string& proposedName, const std::string& filter,
                                                 const std::string& suffix) override;
    // Hands the file to the desktop by URL, never through a shell command line.
    bool OpenDocument(const std::string& path) override;

private:
    QWidget* MessageParent() const;

    QWidget* owner;
    QString inkFolder;  // of the file being converted
    QString lastFolder; // where the last page went; empty until one was chosen
};

} // namespace softkey
