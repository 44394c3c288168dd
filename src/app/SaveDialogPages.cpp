// Pages placed where the person says.
#include "app/SaveDialogPages.h"

#include "app/QtPlatform.h"
#include "platform/Texts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace softkey {

// The dialog object is reused until a path is settled. A cancel, or an accept with nothing
// selected, gives nullopt. An existing file comes back as REPLACE_EXISTING with no further
// question, because the dialog asked already. A new file comes back as KEEP_EXISTING only after
// Yes to the create question; after No the dialog opens again.
std::optional<SaveTarget> SaveDialogPages::ChoosePage(const std::string& baseName)
{
    QFileDialog dialog(platform.MessageParent());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("HTML document (*.html *.htm)"), QStringLiteral("Text files(*.txt)")});
    dialog.setDefaultSuffix(QStringLiteral("html"));
    // StartFolder is empty until the platform has had a hint, and then the dialog keeps its own
    // starting folder.
    const QString folder = platform.StartFolder();
    if (!folder.isEmpty()) {
        dialog.setDirectory(folder);
    }
    dialog.selectFile(QString::fromUtf8(baseName));
    for (;;) {
        // The dialog itself asks before it replaces an existing file.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        // Native separators, so that the path returned and any message naming it use the
        // platform's own form.
        const QString path = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
        if (QFileInfo::exists(path)) {
            return SaveTarget{path.toStdString(), REPLACE_EXISTING};
        }
        const std::string name = QFileInfo(path).fileName().toStdString();
        if (platform.Ask(FillIn(texts::CREATE_FILE_QUESTION, {name}), Choices::YesNo) == Answer::Yes) {
            return SaveTarget{path.toStdString(), KEEP_EXISTING};
        }
        // After No, the same dialog shows again with the refused name selected, ready to be
        // changed.
        dialog.selectFile(QFileInfo(path).fileName());
    }
}

void SaveDialogPages::ShowNameTaken(const std::string& path)
{
    platform.ShowFileMessage(texts::PAGE_NAME_TAKEN, path, MessageIcon::Warning);
}

} // namespace softkey
