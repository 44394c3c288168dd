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
    // The windows are laid out for a 9-point Japanese font: the first of these that the
    // system has (Debian's, then Windows' own), else the system's.
    QFont font = QApplication::font();
    const QStringList families = QFontDatabase::families();
    for (const char* family : {"Noto Sans CJK JP", "Yu Gothic UI", "Meiryo UI"}) {
        if (families.contains(QLatin1String(family))) {
            font.setFamily(QLatin1String(family));
            break;
        }
    }
    font.setPointSize(9);
    setFont(font);
    InstallQtTranslations(*this);
}

QTranslator* InstallQtTranslations(QCoreApplication& app)
{
    // Qt's own dialogs and buttons (the file dialogs, Yes and No) speak the program's
    // language whatever the desktop's locale.
#ifdef SOFTKEY_QT_TRANSLATIONS_BUILT_IN
    // The Windows build carries them inside the program.
    const QString folder = QStringLiteral(":/translations");
#else
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder)) {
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
    CSoftKeyDlg window(platform, savePages, ChooseKeyFolder(StandardPlaces(KEY_FILE_NAME), KEY_FILES));
    platform.SetOwner(&window);
    window.exec();
    platform.SetOwner(nullptr);
    return 0;
}

} // namespace softkey
