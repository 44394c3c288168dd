// The application.
#include "app/SoftKeyApp.h"

#include "app/SoftKeyDlg.h"

#include <QFont>
#include <QFontDatabase>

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
}

int CSoftKeyApp::InitInstance()
{
    CSoftKeyDlg window(platform);
    platform.SetOwner(&window);
    window.exec();
    platform.SetOwner(nullptr);
    return 0;
}

} // namespace softkey
