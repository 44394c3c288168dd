// The application.
#include "app/SoftKeyApp.h"

#include "app/SoftKeyDlg.h"
#include "keyboard/EditableKeyLayout.h"
#include "platform/ProgramFolders.h"

#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace softkey {

CSoftKeyApp::CSoftKeyApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("softkey"));
    // The windows are laid out for a 9-point Japanese font.
    QFont font = QApplication::font();
    if (QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK JP"))) {
        font.setFamily(QStringLiteral("Noto Sans CJK JP"));
    }
    font.setPointSize(9);
    setFont(font);
    InstallQtTranslations(*this);
}

QTranslator* InstallQtTranslations(QCoreApplication& app)
{
    // Qt's own dialogs and buttons (the file dialogs, Yes and No) speak the program's
    // language whatever the desktop's locale.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

int CSoftKeyApp::InitInstance()
{
    // Started from the desktop menu the current folder is the home folder: without key
    // files there, the user's settings folder serves.
    CSoftKeyDlg window(platform, ChooseKeyFolder(StandardPlaces(KEY_FILE_NAME), KEY_FILES));
    platform.SetOwner(&window);
    window.exec();
    platform.SetOwner(nullptr);
    return 0;
}

} // namespace softkey
