// The application: runs the main window until the user closes it.
#pragma once

#include "app/QtPlatform.h"

#include <QApplication>

namespace softkey {

class CSoftKeyApp : public QApplication {
public:
    CSoftKeyApp(int& argc, char** argv);

    // Runs the main window modally; the process ends when it closes.
    int InitInstance();

private:
    QtPlatform platform;
};

} // namespace softkey
