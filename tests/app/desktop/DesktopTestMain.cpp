// Runs the window tests that need a real X server and a real window manager: the
// session that tests/app/desktop/session.sh started, whose display name lies in
// $SOFTKEY_DESKTOP_DIR/display.
#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS(); // listing needs no display
    }
    QFile file(qEnvironmentVariable("SOFTKEY_DESKTOP_DIR") + QStringLiteral("/display"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no desktop session: %s is missing\n", qPrintable(file.fileName()));
        return 1;
    }
    qputenv("DISPLAY", file.readAll().trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
