// The desktop services of the Qt windows.
#include "app/QtPlatform.h"

#include "app/DraggableDialog.h"
#include "platform/Texts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace softkey {

namespace {

// How long an opener may take to say that nothing takes the file.
constexpr int OPENER_PATIENCE_MS = 1500;

// A message box over the middle of its window. Qt would place it by a guess at the
// window manager's frame that is taken from the other windows, and the program's windows
// have none, so it would sit well above and left of the middle.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event); // gives the box its final size
        if (parentWidget()) {
            move(InitialPosition(this, size()));
        }
    }
};

} // namespace

QWidget* QtPlatform::MessageParent() const
{
    // A message or question is about the dialog in front, when there is one.
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : owner;
}

void QtPlatform::ShowMessage(const std::string& text, MessageIcon icon)
{
    CentredMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                          QString::fromUtf8(texts::APP_TITLE), QString::fromUtf8(text).trimmed(), QMessageBox::Ok,
                          MessageParent());
    box.exec();
}

Answer QtPlatform::Ask(const std::string& question, Choices choices)
{
    const bool threeWay = choices == Choices::SaveDiscardCancel;
    CentredMessageBox box(QMessageBox::Question, QString::fromUtf8(texts::APP_TITLE), QString::fromUtf8(question),
                          threeWay ? QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel
                                   : QMessageBox::Yes | QMessageBox::No,
                          MessageParent());
    if (threeWay) {
        box.setDefaultButton(QMessageBox::Cancel);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
    case QMessageBox::Save:
        return Answer::Yes;
    case QMessageBox::No:
    case QMessageBox::Discard:
        return Answer::No;
    default:
        return threeWay ? Answer::Cancel : Answer::No;
    }
}

void QtPlatform::SetConvertedFile(const std::string& inkPath)
{
    inkFolder = QFileInfo(QString::fromStdString(inkPath)).absolutePath();
}

void QtPlatform::PageWritten(const std::string& path)
{
    lastFolder = QFileInfo(QString::fromStdString(path)).absolutePath();
}

QString QtPlatform::StartFolder() const
{
    return !lastFolder.isEmpty() ? lastFolder : inkFolder;
}

std::optional<std::string> QtPlatform::ChooseFolder(const std::string& title, const std::string& proposed)
{
    QFileDialog dialog(MessageParent(), QString::fromUtf8(title));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Accepted as it opens, the dialog gives the folder it shows: the one proposed.
    const QString wanted = QString::fromUtf8(proposed);
    const QString folder = !wanted.isEmpty() && QFileInfo(wanted).isDir() ? wanted : StartFolder();
    if (!folder.isEmpty()) {
        dialog.setDirectory(folder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst()).toStdString();
}

std::optional<std::string> QtPlatform::ChooseFileToWrite(const std::string& proposedName, const std::string& filter,
                                                         const std::string& suffix)
{
    QFileDialog dialog(MessageParent());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QString::fromUtf8(filter));
    dialog.setDefaultSuffix(QString::fromUtf8(suffix));
    dialog.selectFile(QString::fromUtf8(proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst()).toStdString();
}

bool QtPlatform::OpenDocument(const std::string& path)
{
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) {
        return false;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Qt counts xdg-open as done once it has started, but xdg-open ends with a status
    // of its own when no program takes the file. It ends soon then; when a viewer opens,
    // it may instead wait for the viewer to close. So it is given a moment (the window
    // goes on drawing meanwhile): an end with a failure within it is a failure, anything
    // else a document on its way.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        auto* process = new QProcess(qApp);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QEventLoop wait;
        QTimer::singleShot(OPENER_PATIENCE_MS, &wait, &QEventLoop::quit);
        QObject::connect(process, &QProcess::finished, &wait, &QEventLoop::quit);
        QObject::connect(process, &QProcess::errorOccurred, &wait, &QEventLoop::quit);
        process->start(opener, {file});
        wait.exec();
        if (process->state() == QProcess::NotRunning) {
            const bool opened = process->error() == QProcess::UnknownError &&
                                process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
            process->deleteLater();
            return opened;
        }
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

} // namespace softkey
