// The Qt side of the platform: the save-file dialog and its questions, and moving a
// window without a title bar by its body.
#include "GuiTestSupport.h"

#include "app/QtPlatform.h"
#include "app/SoftKeyDlg.h"
#include "testing/ScriptedPlatform.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace softkey {
namespace {

namespace fs = std::filesystem;

// Types name into the save dialog and confirms it; answers a question that follows.
void AnswerSaveDialog(const QString& name, QMessageBox::StandardButton answer, QStringList* seenFilters,
                      QString* seenSuffix, QString* proposed, QString* question)
{
    // Registered before the caller opens the dialog, since ChooseSaveFile blocks inside it; [=]
    // copies the out pointers, so the caller's variables must still exist when the dialog appears.
    test::WhenModal<QFileDialog>([=](QFileDialog* dialog) {
        *seenFilters = dialog->nameFilters();
        *seenSuffix = dialog->defaultSuffix();
        *proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
        // Registered inside the dialog handler and before accept, because accept is what raises
        // the question about the chosen name; the box is answered with the given button.
        test::WhenModal<QMessageBox>([answer, question](QMessageBox* box) {
            *question = box->text();
            box->button(answer)->click();
        });
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
        // Accepting through the meta-object runs the dialog's own accept, so its checks of the
        // typed name run and raise the question handled above.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

TEST(QtPlatform, SaveDialogProposesTheNameAndAsksBeforeCreating)
{
    test::WorkFolder folder;
    QtPlatform platform;
    QStringList filters;
    QString suffix;
    QString proposed;
    QString question;

    // The name is typed without an extension. The default suffix html turns new into new.html,
    // which does not exist yet, so the question is about creating it.
    AnswerSaveDialog((folder.path() / "new").c_str(), QMessageBox::Yes, &filters, &suffix, &proposed, &question);
    EXPECT_EQ(platform.ChooseSaveFile("page1"), (folder.path() / "new.html").string());
    EXPECT_EQ(question, "new.html は存在しません。\nファイルを作成しますか?");
    EXPECT_EQ(filters, QStringList({"HTML document (*.html *.htm)", "Text files(*.txt)"}));
    EXPECT_EQ(suffix, "html");
    EXPECT_EQ(proposed, "page1");
    EXPECT_FALSE(fs::exists("new.html")); // choosing writes nothing yet
}

TEST(QtPlatform, SaveDialogAsksBeforeReplacing)
{
    test::WorkFolder folder;
    // The file exists before the dialog opens, so the question becomes one about replacing it.
    test::WriteFile("old.html", "mine");
    QtPlatform platform;
    QStringList filters;
    QString suffix;
    QString proposed;
    QString question;

    AnswerSaveDialog((folder.path() / "old.html").c_str(), QMessageBox::Yes, &filters, &suffix, &proposed, &question);
    EXPECT_EQ(platform.ChooseSaveFile("old"), (folder.path() / "old.html").string());
    EXPECT_TRUE(question.contains("old.html")) << question.toStdString(); // Qt's question before replacing
}

TEST(Windows, DragByTheBodyMovesTheWindow)
{
    test::WorkFolder folder;
    ScriptedPlatform platform;
    CSoftKeyDlg window(platform);
    window.move(100, 100);
    window.show();
    const QPoint body(window.width() / 2, 20); // above the list, on the picture
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, body);
    // A move with the left button held and no button changing, as in a drag. The global position
    // goes through mapToGlobal, so it matches the local travel of 30 by 40.
    QMouseEvent move(QEvent::MouseMove, QPointF(body + QPoint(30, 40)),
                     window.mapToGlobal(QPointF(body + QPoint(30, 40))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, body + QPoint(30, 40));
    // The window follows the mouse: 100 + 30 and 100 + 40.
    EXPECT_EQ(window.pos(), QPoint(130, 140));
}

} // namespace
} // namespace softkey
