// The application: runs the main window until the user closes it.
#pragma once

#include "app/QtPlatform.h"
#include "app/SaveDialogPages.h"

#include <QApplication>

class QTranslator;

namespace softkey {

class CSoftKeyApp : public QApplication {
public:
    CSoftKeyApp(int& argc, char** argv);

    // Runs the main window modally; the process ends when it closes.
    int InitInstance();

private:
    QtPlatform platform;
    SaveDialogPages savePages{platform};
};

// Loads Qt's Japanese translations of its own dialogs and buttons into app; the
// translator, owned by app, or null when they are not installed.
QTranslator* InstallQtTranslations(QCoreApplication& app);

} // namespace softkey
