// Runs the window tests under a QApplication with a settings folder of their own, so that
// what the user chose never reaches them: on the offscreen platform, without a display;
// on Windows (under Wine) as real windows, with Qt's own file dialogs, which the tests
// drive as they drive them elsewhere.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
#ifdef _WIN32
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#else
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    QTemporaryDir settings;
    const QByteArray settingsPath = QDir(settings.path()).absolutePath().toUtf8();
    qputenv("XDG_CONFIG_HOME", settingsPath);
    qputenv("APPDATA", settingsPath);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
