// Takes the screenshots of the three windows shown in README.md and docs/manual.md, without a display.
//   softkey-screenshots WORK_FOLDER OUTPUT_FOLDER
// WORK_FOLDER holds softKB.skb, keydef.skb and the pictures; ink files named on the
// command line after the two folders are listed and converted in the main window.
#include "app/KeyEditDlg.h"
#include "app/SetupDlg.h"
#include "app/SoftKeyApp.h"
#include "app/SoftKeyDlg.h"
#include "testing/ScriptedDestination.h"
#include "testing/ScriptedPlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

#include <cstdio>

namespace {

bool Save(QWidget& window, const QString& path)
{
    // processEvents lets the pending layout and paint events of the newly shown window run before
    // grab renders it.
    window.show();
    QApplication::processEvents();
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt's offscreen platform needs no display; an explicit QT_QPA_PLATFORM is respected. It has
    // to be set before the application object is created.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    softkey::CSoftKeyApp app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: softkey-screenshots WORK_FOLDER OUTPUT_FOLDER [INK...]\n");
        return 2;
    }
    // The output and ink paths are made absolute before the program enters WORK_FOLDER. After
    // that, relative arguments would resolve against the wrong folder.
    const QString output = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    QStringList inks;
    for (int i = 3; i < argc; ++i) {
        inks << QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath();
    }
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot enter %s\n", argv[1]);
        return 1;
    }

    softkey::ScriptedPlatform platform;
    softkey::ScriptedDestination savePages(platform);
    bool ok = true;
    {
        softkey::CSoftKeyDlg window(platform, savePages);
        if (!inks.isEmpty()) {
            window.List().AddPaths(inks);
            for (const QString& ink : inks) {
                // One save answer is queued for each ink file, in order. It names the page after
                // the file's complete base name in the work folder: x.y.ink becomes x.y.html.
                const QString page = QDir::current().absoluteFilePath(QFileInfo(ink).completeBaseName() + ".html");
                savePages.QueueSaveAnswer(page.toStdString());
            }
            window.OnConvert();
            // Clearing the selection after converting means the screenshot shows no highlighted
            // rows.
            window.List().clearSelection();
        }
        // Save is called before ok is tested, so every screenshot is attempted even after an
        // earlier one failed.
        ok = Save(window, output + "/main-window.png") && ok;
    }
    {
        softkey::CSetupDlg settings(platform);
        settings.KeyList().topLevelItem(2)->setSelected(true);
        ok = Save(settings, output + "/settings.png") && ok;

        softkey::CKeyEditDlg edit(platform);
        // The key edit dialog is filled from the layout's key at index 2, the same index as the
        // row selected above.
        const softkey::KeyEntry key = settings.Layout().keys[2];
        for (int k = 0; k < softkey::KEY_OUTPUT_COUNT; ++k) {
            edit.SetOutput(k, key.outputs[static_cast<size_t>(k)]);
        }
        edit.SetEditFlags(settings.Layout().GetEditFlags(2));
        ok = Save(edit, output + "/key-edit.png") && ok;
    }
    // Messages are printed to help explain a screenshot but do not change the exit code.
    for (const auto& message : platform.messages) {
        std::fprintf(stderr, "message: %s\n", message.text.c_str());
    }
    return ok ? 0 : 1;
}
