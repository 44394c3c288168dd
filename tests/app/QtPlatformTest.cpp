// The Qt side of the platform: the save-file dialog and its questions, and moving a
// window without a title bar by its body.
#include "GuiTestSupport.h"

#include "app/KeyEditDlg.h"
#include "app/QtPlatform.h"
#include "app/SaveDialogPages.h"
#include "app/SetupDlg.h"
#include "app/SoftKeyApp.h"
#include "app/SoftKeyDlg.h"
#include "testing/ScriptedDestination.h"
#include "testing/ScriptedPlatform.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>

namespace softkey {
namespace {

namespace fs = std::filesystem;

// Types name into the save dialog and confirms it; answers a question that follows.
void AnswerSaveDialog(const QString& name, QMessageBox::StandardButton answer, QStringList* seenFilters,
                      QString* seenSuffix, QString* proposed, QString* question)
{
    test::WhenModal<QFileDialog>([=](QFileDialog* dialog) {
        *seenFilters = dialog->nameFilters();
        *seenSuffix = dialog->defaultSuffix();
        *proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
        test::WhenModal<QMessageBox>([answer, question](QMessageBox* box) {
            *question = box->text();
            box->button(answer)->click();
        });
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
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

    AnswerSaveDialog(test::QPath(folder.path() / "new"), QMessageBox::Yes, &filters, &suffix, &proposed, &question);
    EXPECT_EQ(SaveDialogPages(platform).ChoosePage("page1"),
              (SaveTarget{(folder.path() / "new.html").string(), KEEP_EXISTING}));
    EXPECT_EQ(question, "new.html は存在しません。\nファイルを作成しますか?");
    EXPECT_EQ(filters, QStringList({"HTML document (*.html *.htm)", "Text files(*.txt)"}));
    EXPECT_EQ(suffix, "html");
    EXPECT_EQ(proposed, "page1");
    EXPECT_FALSE(fs::exists("new.html")); // choosing writes nothing yet
}

TEST(QtPlatform, AskOffersTheChoicesAndGivesTheButtonPressed)
{
    struct Case {
        Choices choices;
        QMessageBox::StandardButton pressed;
        Answer answer;
    } cases[] = {
        {Choices::YesNo, QMessageBox::Yes, Answer::Yes},
        {Choices::YesNo, QMessageBox::No, Answer::No},
        {Choices::SaveDiscardCancel, QMessageBox::Save, Answer::Yes},
        {Choices::SaveDiscardCancel, QMessageBox::Discard, Answer::No},
        {Choices::SaveDiscardCancel, QMessageBox::Cancel, Answer::Cancel},
    };
    QtPlatform platform;
    for (const Case& c : cases) {
        QMessageBox::StandardButtons offered;
        QString text;
        QAbstractButton* byDefault = nullptr;
        QAbstractButton* cancel = nullptr;
        test::WhenModal<QMessageBox>([&](QMessageBox* box) {
            offered = box->standardButtons();
            text = box->text();
            byDefault = box->defaultButton();
            cancel = box->button(QMessageBox::Cancel);
            box->button(c.pressed)->click();
        });
        EXPECT_EQ(platform.Ask("keep?", c.choices), c.answer) << c.pressed;
        EXPECT_EQ(text, "keep?");
        if (c.choices == Choices::YesNo) {
            EXPECT_EQ(offered, QMessageBox::Yes | QMessageBox::No);
        } else {
            EXPECT_EQ(offered, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            EXPECT_EQ(byDefault, cancel); // Enter changes nothing
        }
    }
}

TEST(QtPlatform, SaveDialogAsksBeforeReplacing)
{
    test::WorkFolder folder;
    test::WriteFile("old.html", "mine");
    QtPlatform platform;
    QStringList filters;
    QString suffix;
    QString proposed;
    QString question;

    AnswerSaveDialog(test::QPath(folder.path() / "old.html"), QMessageBox::Yes, &filters, &suffix, &proposed,
                     &question);
    // The person agreed to replace it.
    EXPECT_EQ(SaveDialogPages(platform).ChoosePage("old"),
              (SaveTarget{(folder.path() / "old.html").string(), REPLACE_EXISTING}));
    EXPECT_TRUE(question.contains("old.html")) << question.toStdString(); // Qt's question before replacing
}

#ifndef _WIN32
// An opener that finds no program for the file ends with a failure, and the window must
// then say where the file is; one that is still busy (a viewer waiting) is a success.
// (The opener is xdg-open; Windows opens documents through its shell.)
TEST(QtPlatform, OpenDocumentGoesByWhatTheOpenerSays)
{
    test::WorkFolder folder;
    const fs::path bin = folder.path() / "bin";
    fs::create_directory(bin);
    const fs::path document = folder.path() / "sheet.pdf";
    test::WriteFile(document, "%PDF-1.4\n");
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QByteArray(bin.c_str()) + ":" + oldPath);
    QtPlatform platform;
    const struct {
        const char* script;
        bool opened;
    } cases[] = {
        {"exit 0", true},
        {"exit 3", false}, // no program takes the file
        {"exit 4", false}, // the program failed
        {"sleep 5", true}, // a viewer that the opener waits for
    };
    for (const auto& c : cases) {
        test::WriteFile(bin / "xdg-open", std::string("#!/bin/sh\n") + c.script + "\n");
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        EXPECT_EQ(platform.OpenDocument(document.string()), c.opened) << c.script;
    }
    EXPECT_FALSE(platform.OpenDocument((folder.path() / "missing.pdf").string()));
    qputenv("PATH", oldPath);
}
#endif

TEST(Windows, DragByTheBodyMovesTheWindow)
{
    test::WorkFolder folder;
    ScriptedPlatform platform;
    ScriptedDestination savePages(platform);
    CSoftKeyDlg window(platform, savePages);
    window.move(100, 100);
    window.show();
    const QPoint body(window.width() / 2, 20); // above the list, on the picture
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, body);
    QMouseEvent move(QEvent::MouseMove, QPointF(body + QPoint(30, 40)),
                     window.mapToGlobal(QPointF(body + QPoint(30, 40))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, body + QPoint(30, 40));
    EXPECT_EQ(window.pos(), QPoint(130, 140));
}

// A dialog starts in the ink file's folder until a page was written, then where the last
// page was written: a page that failed leaves the dialog where the last one worked.
TEST(QtPlatform, SaveDialogStartsInTheInkFilesFolderThenWhereTheLastPageWasWritten)
{
    test::WorkFolder folder;
    for (const char* name : {"inks", "pages", "failed"}) {
        fs::create_directories(name);
    }
    QtPlatform platform;
    SaveDialogPages savePages(platform);
    QStringList started;
    auto choose = [&](const char* ink, const fs::path& page) {
        test::WhenModal<QFileDialog>([&started, page](QFileDialog* dialog) {
            started << dialog->directory().absolutePath();
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(test::QPath(page));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        test::WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        platform.SetConvertedFile((folder.path() / "inks" / ink).string());
        const std::optional<SaveTarget> target = savePages.ChoosePage("page");
        return target ? target->path : std::string();
    };
    const fs::path failed = folder.path() / "failed" / "one.html";
    const fs::path written = folder.path() / "pages" / "two.html";
    EXPECT_EQ(choose("one.ink", failed), failed.string()); // not written: no PageWritten
    EXPECT_EQ(choose("two.ink", written), written.string());
    platform.PageWritten(written.string());
    EXPECT_EQ(choose("three.ink", failed), failed.string());
    // The folder dialog starts there too.
    test::WhenModal<QFileDialog>([&started](QFileDialog* dialog) {
        started << dialog->directory().absolutePath();
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        EXPECT_EQ(dialog->windowTitle(), "一括変換");
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("../failed");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(platform.ChooseFolder("一括変換", {}), (folder.path() / "failed").string());
    // The dialogs name folders as Qt does, with forward slashes.
    const QString inks = QDir(test::QPath(folder.path() / "inks")).absolutePath();
    const QString pages = QDir(test::QPath(folder.path() / "pages")).absolutePath();
    EXPECT_EQ(started, QStringList({inks, inks, pages, pages}));
}

// A folder proposed opens the dialog in it, so that accepting at once chooses it; one that
// is gone leaves the dialog where it would start without one.
TEST(QtPlatform, FolderDialogStartsInTheFolderProposed)
{
    test::WorkFolder folder;
    fs::create_directories("inks");
    fs::create_directories("notes/site");
    QtPlatform platform;
    platform.SetConvertedFile((folder.path() / "inks" / "a.ink").string());
    QStringList started;
    auto choose = [&](const fs::path& proposed) {
        test::WhenModal<QFileDialog>([&started](QFileDialog* dialog) {
            started << dialog->directory().absolutePath();
            QMetaObject::invokeMethod(dialog, "accept");
        });
        return platform.ChooseFolder("ノート", proposed.string());
    };
    const fs::path site = folder.path() / "notes" / "site";
    EXPECT_EQ(choose(site), site.string());
    EXPECT_EQ(choose(folder.path() / "gone"), (folder.path() / "inks").string());
    EXPECT_EQ(started, QStringList({QDir(test::QPath(site)).absolutePath(),
                                    QDir(test::QPath(folder.path() / "inks")).absolutePath()}));
}

// Messages, questions and file dialogs belong to the dialog in front, not the main window.
TEST(QtPlatform, DialogsBelongToTheDialogInFront)
{
    test::WorkFolder folder;
    QWidget owner;
    QtPlatform platform(&owner);
    QDialog front(&owner);
    QWidget* fileParent = nullptr;
    QWidget* boxParent = nullptr;
    test::WhenModal<QDialog>([&](QDialog* shown) {
        test::WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            fileParent = dialog->parentWidget();
            dialog->reject();
        });
        EXPECT_EQ(platform.ChooseFileToWrite("sheet.pdf", "PDF (*.pdf)", "pdf"), std::nullopt);
        test::WhenModal<QMessageBox>([&](QMessageBox* box) {
            boxParent = box->parentWidget();
            box->accept();
        });
        platform.ShowMessage("about the dialog", MessageIcon::None);
        shown->accept();
    });
    front.exec();
    EXPECT_EQ(fileParent, &front);
    EXPECT_EQ(boxParent, &front);
}

TEST(QtPlatform, QtsOwnButtonsSpeakJapanese)
{
    QTranslator* translator = InstallQtTranslations(*qApp);
    ASSERT_NE(translator, nullptr) << "Qt's Japanese translations are not installed";
    QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "はい(&Y)");
    EXPECT_EQ(box.button(QMessageBox::No)->text(), "いいえ(&N)");
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

// The names of the focus chain from first, as far as it goes round.
QStringList TabOrder(QWidget* first)
{
    QStringList names;
    QWidget* widget = first;
    do {
        if (widget->focusPolicy() & Qt::TabFocus) {
            names << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return names;
}

TEST(Windows, TabOrderFollowsTheEyeAndEveryButtonShowsItsAccessKey)
{
    test::WorkFolder folder;
    ScriptedPlatform platform;
    ScriptedDestination savePages(platform);
    CSoftKeyDlg window(platform, savePages);
    CSetupDlg settings(platform);
    CKeyEditDlg edit(platform);
    struct Case {
        QWidget* window;
        const char* first;
        QStringList order;
    } cases[] = {
        {&window,
         "fileList",
         {"fileList", "removeButton", "convertButton", "settingsButton", "helpButton", "exitButton"}},
        {&settings, "keyList", {"keyList", "editButton", "cancelButton", "saveButton"}},
        {&edit,
         "hiraganaTapField",
         {"hiraganaTapField", "katakanaTapField", "hankakuTapField", "hiraganaUpField", "katakanaUpField",
          "hankakuUpField", "hiraganaDownField", "katakanaDownField", "hankakuDownField", "cancelButton", "okButton"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TabOrder(c.window->findChild<QWidget*>(c.first)), c.order) << c.first;
        // Every control of the window is named for what it is.
        for (const QWidget* child : c.window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(QRegularExpression("^[a-z][A-Za-z]*[0-8]?$").match(child->objectName()).hasMatch())
                << child->metaObject()->className() << " " << child->objectName().toStdString();
        }
        for (const QPushButton* button : c.window->findChildren<QPushButton*>()) {
            ASSERT_FALSE(button->shortcut().isEmpty()) << button->objectName().toStdString();
            EXPECT_TRUE(button->toolTip().endsWith("(" + button->shortcut().toString(QKeySequence::NativeText) + ")"))
                << button->toolTip().toStdString();
        }
    }
    EXPECT_EQ(window.Button("convertButton")->toolTip(), "HTML変換 (Alt+C)");
}

} // namespace
} // namespace softkey
