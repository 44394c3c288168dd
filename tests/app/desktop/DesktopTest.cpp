// The windows on a real X server under a real window manager (Xvfb and Openbox), where
// the window manager, not Qt, has the last word on where a window is: Qt's idea of the
// position must be the server's, drops must land where the list really is, message
// boxes must open over their window and a drag must move the window with the pointer.
#include "GuiTestSupport.h"

#include "app/KeyEditDlg.h"
#include "app/QtPlatform.h"
#include "app/SetupDlg.h"
#include "app/SoftKeyDlg.h"
#include "platform/Texts.h"
#include "testing/ScriptedDestination.h"
#include "testing/ScriptedPlatform.h"

#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace softkey {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    QString out;
};

// Runs a program while this process goes on answering its windows' events.
ProgramRun RunWhileServing(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(5000)) {
        return {};
    }
    for (int waited = 0; process.state() != QProcess::NotRunning && waited < 20000; waited += 10) {
        QTest::qWait(10);
    }
    process.waitForFinished(1000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput())};
}

// Where the X server has the window's top-left corner, in root coordinates.
QRect ServerGeometry(const QWidget& window)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window.winId())});
    xwininfo.waitForFinished(5000);
    const QString out = QString::fromUtf8(xwininfo.readAllStandardOutput());
    auto value = [&out](const char* label) {
        return out.section(QString::fromUtf8(label), 1).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    };
    return QRect(value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"), value("Height:"));
}

// Shows a window and waits until the window manager has put it on the screen.
void ShowAndSettle(QWidget& window)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(300);
}

class Desktop : public testing::Test {
protected:
    test::WorkFolder folder;
    ScriptedPlatform platform;
    ScriptedDestination savePages{platform};
};

TEST_F(Desktop, QtSeesEachWindowWhereTheServerHasIt)
{
    CSoftKeyDlg window(platform, savePages);
    ShowAndSettle(window);
    EXPECT_EQ(window.mapToGlobal(QPoint(0, 0)), ServerGeometry(window).topLeft());

    CSetupDlg settings(platform, &window);
    ShowAndSettle(settings);
    EXPECT_EQ(settings.mapToGlobal(QPoint(0, 0)), ServerGeometry(settings).topLeft());

    CKeyEditDlg edit(platform, &settings);
    ShowAndSettle(edit);
    const QRect editOnServer = ServerGeometry(edit);
    EXPECT_EQ(edit.mapToGlobal(QPoint(0, 0)), editOnServer.topLeft());
    // A dialog opens over the middle of the window it belongs to.
    EXPECT_LE((editOnServer.center() - ServerGeometry(settings).center()).manhattanLength(), 2);
}

TEST_F(Desktop, InkFilesAndAFolderDroppedOnTheListAreAdded)
{
    test::WriteFile("a.ink", test::InkBytes().TapAt(1500, 1500).str());
    test::WriteFile("b.ink", test::InkBytes().TapAt(1500, 1500).str());
    std::filesystem::create_directories("notes/week 2");
    test::WriteFile("notes/week 2/c.ink", test::InkBytes().TapAt(1500, 1500).str());
    test::WriteFile("notes/readme.txt", "not ink");
    CSoftKeyDlg window(platform, savePages);
    ShowAndSettle(window);
    const QPoint listCentre = window.List().mapTo(&window, window.List().rect().center());
    const QPoint at = ServerGeometry(window).topLeft() + listCentre;
    const QString a = QString::fromStdString((folder.path() / "a.ink").string());
    const QString b = QString::fromStdString((folder.path() / "b.ink").string());
    const QString notes = QString::fromStdString((folder.path() / "notes").string());
    const ProgramRun drop =
        RunWhileServing(QStringLiteral(SOFTKEY_PYTHON), {QStringLiteral(SOFTKEY_XDND_DROP), QString::number(at.x()),
                                                         QString::number(at.y()), b, notes, a});
    EXPECT_EQ(drop.status, 0) << drop.out.toStdString();
    QStringList rows;
    for (const ConversionRow& row : window.List().Model().Rows()) {
        rows << QString::fromStdString(row.inkPath);
    }
    EXPECT_EQ(rows, QStringList({a, b, notes + "/week 2/c.ink"}));
}

TEST_F(Desktop, MessageBoxOpensCentredOverItsWindow)
{
    CSoftKeyDlg window(platform, savePages);
    ShowAndSettle(window);
    QtPlatform desktop(&window);
    QRect box;
    test::WhenModal<QMessageBox>([&box](QMessageBox* shown) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));

        QTest::qWait(300);
        box = ServerGeometry(*shown);
        shown->accept();
    });
    desktop.ShowMessage("ソフトＫＢ定義ファイルがオープンできません", MessageIcon::Warning);
    const QRect owner = ServerGeometry(window);
    // The box's own title bar sits above its client area, so the centres differ by half
    // of it at most.
    EXPECT_LE(std::abs(box.center().x() - owner.center().x()), 2) << box.x() << "," << box.y();
    EXPECT_LE(std::abs(box.center().y() - owner.center().y()), 20) << box.x() << "," << box.y();
}

TEST_F(Desktop, DraggingTheBackgroundMovesTheWindowByThePointersDistanceAndATapMovesNothing)
{
    CSoftKeyDlg window(platform, savePages);
    ShowAndSettle(window);
    const QPoint start = ServerGeometry(window).topLeft();
    const QPoint grab = start + QPoint(window.width() / 2, 20); // on the picture above the list
    auto at = [](const QPoint& p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };

    // A tap, then the pointer goes elsewhere: the window stays.
    ProgramRun tap =
        RunWhileServing(QStringLiteral("xdotool"), QStringList{"mousemove"} + at(grab) +
                                                       QStringList{"click", "1", "sleep", "0.3", "mousemove"} +
                                                       at(grab + QPoint(80, 60)) + QStringList{"sleep", "0.3"});
    ASSERT_EQ(tap.status, 0);
    QTest::qWait(300);
    EXPECT_EQ(ServerGeometry(window).topLeft(), start);

    // A drag by (-100, +50) in steps moves it by exactly that.
    ProgramRun drag =
        RunWhileServing(QStringLiteral("xdotool"),
                        QStringList{"mousemove"} + at(grab) +
                            QStringList{"sleep", "0.2", "mousedown", "1", "sleep", "0.2", "mousemove"} +
                            at(grab + QPoint(-30, 10)) + QStringList{"sleep", "0.1", "mousemove"} +
                            at(grab + QPoint(-70, 35)) + QStringList{"sleep", "0.1", "mousemove"} +
                            at(grab + QPoint(-100, 50)) + QStringList{"sleep", "0.3", "mouseup", "1", "sleep", "0.3"});
    ASSERT_EQ(drag.status, 0);
    QTest::qWait(300);
    EXPECT_EQ(ServerGeometry(window).topLeft(), start + QPoint(-100, 50));
    EXPECT_EQ(window.mapToGlobal(QPoint(0, 0)), start + QPoint(-100, 50));
}

// Drags a window by the point grab of its body (root coordinates) by distance, in steps.
bool DragBy(const QPoint& grab, const QPoint& distance)
{
    auto at = [](const QPoint& p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    QStringList steps{"mousemove"};
    steps << at(grab) << QStringList{"sleep", "0.2", "mousedown", "1", "sleep", "0.2"};
    for (int i = 1; i <= 4; ++i) {
        steps << "mousemove" << at(grab + distance * i / 4) << QStringList{"sleep", "0.1"};
    }
    steps << QStringList{"sleep", "0.2", "mouseup", "1", "sleep", "0.3"};
    return RunWhileServing(QStringLiteral("xdotool"), steps).status == 0;
}

// Where the X server has the next message box when it shows; answers it.
void CatchMessageBox(QRect* where)
{
    test::WhenModal<QMessageBox>([where](QMessageBox* shown) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        QTest::qWait(300);
        *where = ServerGeometry(*shown);
        QAbstractButton* no = shown->button(QMessageBox::No);
        (no ? no : shown->button(QMessageBox::Ok))->click();
    });
}

// A message about the settings dialog or the key edit dialog opens over that dialog after
// it was dragged away from the window below it, not over the main window.
TEST_F(Desktop, MessagesOpenCentredOverTheMovedDialogTheyConcern)
{
    CSoftKeyDlg window(platform, savePages);
    ShowAndSettle(window);
    QtPlatform desktop(&window);
    CSetupDlg settings(desktop, &window);
    QRect settingsBox, settingsOnServer, editBox, editOnServer;
    test::WhenModal<CSetupDlg>([&](CSetupDlg* shown) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        QTest::qWait(300);
        const QPoint start = ServerGeometry(*shown).topLeft();
        ASSERT_TRUE(DragBy(start + QPoint(shown->width() / 2, 20), QPoint(-250, -120)));
        settingsOnServer = ServerGeometry(*shown);
        EXPECT_EQ(settingsOnServer.topLeft(), start + QPoint(-250, -120));
        CatchMessageBox(&settingsBox);
        desktop.Ask(texts::UNSAVED_EDITS, Choices::YesNo);

        CKeyEditDlg edit(desktop, shown);
        test::WhenModal<CKeyEditDlg>([&](CKeyEditDlg* editShown) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(editShown));
            QTest::qWait(300);
            const QPoint from = ServerGeometry(*editShown).topLeft();
            ASSERT_TRUE(DragBy(from + QPoint(editShown->width() * 3 / 10, editShown->height() - 25), QPoint(500, 300)));
            editOnServer = ServerGeometry(*editShown);
            EXPECT_EQ(editOnServer.topLeft(), from + QPoint(500, 300));
            CatchMessageBox(&editBox);
            desktop.ShowMessage(texts::KEY_TEXT_NOT_SHIFT_JIS, MessageIcon::Warning);
            editShown->reject();
        });
        edit.exec();
        shown->reject();
    });
    settings.exec();
    // The box's own title bar sits above its client area, so the centres differ by half
    // of it at most.
    for (const auto& [box, owner] : {std::pair{settingsBox, settingsOnServer}, std::pair{editBox, editOnServer}}) {
        EXPECT_LE(std::abs(box.center().x() - owner.center().x()), 2) << box.x() << "," << box.y();
        EXPECT_LE(std::abs(box.center().y() - owner.center().y()), 20) << box.x() << "," << box.y();
    }
    EXPECT_GT((editOnServer.center() - settingsOnServer.center()).manhattanLength(), 300);
}

} // namespace
} // namespace softkey
