// The settings round trip: the key list, the key edit dialog with its locked fields,
// writing softKB.skb and the main window's reload.
#include "GuiTestSupport.h"

#include "app/KeyEditDlg.h"
#include "app/SetupDlg.h"
#include "app/SoftKeyDlg.h"
#include "platform/Features.h"
#include "platform/Texts.h"
#include "testing/ScriptedDestination.h"
#include "testing/ScriptedPlatform.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace softkey {
namespace {

namespace fs = std::filesystem;

// Collects the nine column texts of one top-level row, so a whole row can be compared in one
// expectation; row must be below topLevelItemCount.
QStringList Row(QTreeWidget& list, int row)
{
    QStringList texts;
    for (int k = 0; k < 9; ++k) {
        texts << list.topLevelItem(row)->text(k);
    }
    return texts;
}

// Each test gets its own WorkFolder, a ScriptedPlatform that records messages, questions and
// opened documents, and a ScriptedDestination built on that platform; members are built in
// declaration order, so platform exists before savePages takes it.
class Settings : public testing::Test {
protected:
    test::WorkFolder folder;
    ScriptedPlatform platform;
    ScriptedDestination savePages{platform};
};

TEST_F(Settings, ListShowsARowForEveryKeyTheLayoutCanHoldWithDashesForEmptyOutputs)
{
    CSetupDlg dialog(platform);
    QTreeWidget& list = dialog.KeyList();
    // The list always has MAX_KEYS rows, however few keys the file defines: rows past the file's
    // keys show "---" in all nine columns, and a key with only a tap output shows dashes for the
    // other eight.
    ASSERT_EQ(list.topLevelItemCount(), MAX_KEYS);
    EXPECT_EQ(Row(list, 0), QStringList({"A", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"}));
    EXPECT_EQ(Row(list, 1), QStringList(9, "BS"));
    EXPECT_EQ(Row(list, 2), QStringList({"あ", "---", "---", "---", "---", "---", "---", "---", "---"}));
    for (int row : {3, 50, 89, MAX_KEYS - 1}) {
        EXPECT_EQ(Row(list, row), QStringList(9, "---")) << row;
    }
    // Reading the default key files raises no warning.
    EXPECT_TRUE(platform.messages.empty());
}

// Outputs that act show the words the printed sheet shows, with what the key file holds
// in their tooltip; text shows as itself, without one.
TEST_F(Settings, ControlOutputsShowAsTheSheetsWordsWithTheStoredTokenInTheirTooltip)
{
    // A header line and one key whose nine outputs mix control tokens, two kinds of space, <LF>
    // and a lone "<", so each way an output is shown is met once.
    test::WriteFile("softKB.skb", "\"0\",\"0\",\"1\",\"1\",\"0\",\"12\",\"10\"\r\n"
                                  "\"0\",\"0\",\"10\",\"10\",\"<HIRA>\",\"<KANA>\",\"<HAN>\",\"<REUSE>\",\"<BR>\","
                                  "\" \",\"\x81\x40\",\"<LF>\",\"<\"\r\n");
    CSetupDlg dialog(platform);
    QTreeWidgetItem* row = dialog.KeyList().topLevelItem(0);
    // shown and stored run in parallel by column; a null entry in stored means the column gets no
    // tooltip, as for plain text such as "<".
    const char* const shown[] = {"ひら", "カナ", "半角", "再利用", "改行", "空白", "空白", "LF", "<"};
    const char* const stored[] = {"<HIRA>", "<KANA>", "<HAN>", "<REUSE>", "<BR>", " ", "　", "<LF>", nullptr};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(row->text(k), QString::fromUtf8(shown[k])) << k;
        // Column 6 is stored in the file as bytes but compared here as UTF-8 text, so the dialog
        // converts the file's bytes before putting them in the tooltip.
        EXPECT_EQ(row->toolTip(k), stored[k]
                                       ? QString::fromUtf8("設定ファイルの値：「%1」").arg(QString::fromUtf8(stored[k]))
                                       : QString())
            << k;
    }
    EXPECT_TRUE(dialog.KeyList().topLevelItem(1)->toolTip(0).isEmpty()); // "---"
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Settings, TheLastKeyTheLayoutCanHoldIsListed)
{
    // One header line, then exactly MAX_KEYS key lines named k0 up to k(MAX_KEYS-1), so the last
    // row the list holds is filled from the file and not shown as dashes.
    std::string keys = "\"0\",\"0\",\"1\",\"1\",\"0\",\"12\",\"10\"\r\n";
    for (int k = 0; k < MAX_KEYS; ++k) {
        keys += "\"0\",\"0\",\"10\",\"10\",\"k" + std::to_string(k) + "\"\r\n";
    }
    test::WriteFile("softKB.skb", keys);
    CSetupDlg dialog(platform);
    EXPECT_EQ(Row(dialog.KeyList(), MAX_KEYS - 1)[0], QString("k%1").arg(MAX_KEYS - 1));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Settings, MissingFilesAreReportedWithTheirPathsAndNothingCanBeSavedOverNothing)
{
    // With both key files gone, building the dialog warns once for each, softKB.skb first, and
    // each message ends with the full path under the current folder.
    fs::remove("softKB.skb");
    fs::remove("keydef.skb");
    CSetupDlg dialog(platform);
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{
                  {"ソフトＫＢ定義ファイルがオープンできません\n" + (fs::current_path() / "softKB.skb").string(),
                   MessageIcon::Warning},
                  {"キー再定可否ファイルがオープンできません\n" + (fs::current_path() / "keydef.skb").string(),
                   MessageIcon::Warning}}));
    // With no layout loaded, every row shows dashes and both edit and save are disabled.
    EXPECT_FALSE(dialog.LayoutLoaded());
    EXPECT_EQ(Row(dialog.KeyList(), 0), QStringList(9, "---"));
    EXPECT_FALSE(dialog.Button("editButton")->isEnabled());
    EXPECT_FALSE(dialog.Button("saveButton")->isEnabled());
    // No key edit dialog opens, and writing out writes nothing.
    dialog.KeyList().topLevelItem(0)->setSelected(true);
    dialog.EditSelectedKey();
    dialog.WriteAndExit();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(fs::exists("softKB.skb"));
    EXPECT_FALSE(fs::exists("new.csv"));
}

TEST_F(Settings, ColumnsStandUnderTheirPicturesAndAllNineShow)
{
    CSetupDlg dialog(platform);
    dialog.show();
    // processEvents lets the shown dialog lay out before any geometry is read.
    QApplication::processEvents();
    QTreeWidget& list = dialog.KeyList();
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
    // The viewport's left edge in dialog coordinates; adding a section's viewport position gives
    // where that column starts in the dialog, which is where its header picture must stand.
    const int viewportLeft = list.mapTo(&dialog, list.viewport()->geometry().topLeft()).x();
    int right = 0;
    for (int k = 0; k < 9; ++k) {
        const QWidget* picture = dialog.findChild<QWidget*>(QStringLiteral("outputHeader%1").arg(k));
        ASSERT_NE(picture, nullptr);
        const int columnLeft = viewportLeft + list.header()->sectionViewportPosition(k);
        EXPECT_EQ(picture->x(), columnLeft) << k;
        EXPECT_LE(picture->width(), list.columnWidth(k)) << k;
        // Every column is at least 55 pixels wide, and since the horizontal scroll bar has no
        // range and the last column ends inside the viewport, all nine show at once.
        EXPECT_GE(list.columnWidth(k), 55) << k;
        right = list.header()->sectionViewportPosition(k) + list.columnWidth(k);
    }
    EXPECT_LE(right, list.viewport()->width());
}

// Runs the settings dialog: selects row, then does act with it.
void RunSettings(CSoftKeyDlg& window, int row, std::function<void(CSetupDlg*)> act)
{
    // The handler is set up before OnSettings, because OnSettings opens the settings modally and
    // blocks until they close; the list gets focus so that key clicks sent to it later act on it.
    test::WhenModal<CSetupDlg>([row, act](CSetupDlg* setup) {
        setup->KeyList().setFocus();
        setup->KeyList().setCurrentItem(setup->KeyList().topLevelItem(row));
        act(setup);
    });
    window.OnSettings();
}

TEST_F(Settings, EnterAndDoubleClickEditTheSelectedKeyAndTheSelectionStays)
{
    CSoftKeyDlg window(platform, savePages);
    window.show();
    std::vector<std::string> opened; // the tap output each key edit dialog was given
    bool stillOpen = false;
    bool rowStaysSelected = false;
    // Row 2 is edited twice, once through Enter and once through a double-click, and a handler is
    // set up before each opening.
    RunSettings(window, 2, [&](CSetupDlg* setup) {
        auto confirm = [&opened](CKeyEditDlg* edit) {
            opened.push_back(edit->GetOutput(0));
            edit->Field(3)->setText("カ");
            edit->findChild<QPushButton*>("okButton")->click();
        };
        test::WhenModal<CKeyEditDlg>(confirm);
        QTest::keyClick(&setup->KeyList(), Qt::Key_Return);
        // Checked right after the first edit: Enter in the list opened the key edit dialog instead
        // of writing the settings and closing them.
        stillOpen = setup->isVisible();
        rowStaysSelected =
            setup->KeyList().topLevelItem(2)->isSelected() && setup->KeyList().selectedItems().size() == 1;
        test::WhenModal<CKeyEditDlg>(confirm);
        const QRect cell = setup->KeyList().visualItemRect(setup->KeyList().topLevelItem(2));
        // A single click first makes row 2 current, then the double-click on the same cell centre
        // opens it.
        QTest::mouseClick(setup->KeyList().viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(setup->KeyList().viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        platform.QueueAnswer(Answer::No); // discard the edits
        QTest::keyClick(&setup->KeyList(), Qt::Key_Escape);
    });
    EXPECT_TRUE(stillOpen); // Enter did not write and close
    EXPECT_TRUE(rowStaysSelected);
    // Both openings were given row 2's tap output as the file holds it, since the edits only
    // changed field 3.
    EXPECT_EQ(opened, (std::vector<std::string>{"\x82\xa0", "\x82\xa0"}));
    EXPECT_EQ(test::ReadFile("softKB.skb"), test::WorkFolder::KEYS);
}

TEST_F(Settings, CancelAfterEditsAsksFirst)
{
    // Cancel keeps the settings open and writes nothing; No closes without writing; Yes writes and
    // closes. Each case uses its own folder and platform, so the file and the recorded questions
    // start fresh.
    struct Case {
        Answer answer;
        bool written;
        bool closed;
    } cases[] = {
        {Answer::Cancel, false, false},
        {Answer::No, false, true},
        {Answer::Yes, true, true},
    };
    for (const Case& c : cases) {
        test::WorkFolder here;
        ScriptedPlatform person;
        CSetupDlg setup(person);
        setup.KeyList().topLevelItem(0)->setSelected(true);
        test::WhenModal<CKeyEditDlg>([](CKeyEditDlg* edit) {
            edit->Field(3)->setText("カ");
            edit->findChild<QPushButton*>("okButton")->click();
        });
        setup.EditSelectedKey();
        person.QueueAnswer(c.answer);
        bool closed = false;
        QObject::connect(&setup, &QDialog::finished, [&closed] { closed = true; });
        setup.Button("cancelButton")->click();
        // Exactly one question is asked, whatever the answer.
        EXPECT_EQ(person.questions, std::vector<std::string>{texts::UNSAVED_EDITS}) << static_cast<int>(c.answer);
        EXPECT_EQ(closed, c.closed) << static_cast<int>(c.answer);
        EXPECT_EQ(test::ReadFile("softKB.skb") != test::WorkFolder::KEYS, c.written) << static_cast<int>(c.answer);
        // A backup may exist only in the case that wrote the file.
        EXPECT_FALSE(fs::exists("softKB.skb.bak") && !c.written) << static_cast<int>(c.answer);
    }
}

TEST_F(Settings, CancelWithoutEditsClosesWithoutAsking)
{
    // Without any edit, Cancel closes at once, asks nothing and leaves the file as it was.
    CSetupDlg setup(platform);
    bool closed = false;
    QObject::connect(&setup, &QDialog::finished, [&closed] { closed = true; });
    setup.Button("cancelButton")->click();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(test::ReadFile("softKB.skb"), test::WorkFolder::KEYS);
}

TEST_F(Settings, LockedFieldsAreDisabledAndComeBackUnchanged)
{
    CKeyEditDlg dialog(platform);
    const char* outputs[9] = {"h0", "h1", "h2", "k0", "k1", "k2", "x0", "x1", ""};
    for (int k = 0; k < 9; ++k) {
        dialog.SetOutput(k, outputs[k]);
    }
    // The first three flags are '1' and lock fields 0 to 2; the remaining characters, the space
    // and the 'a' among them, leave fields 3 to 8 enabled, as the loop checks with k >= 3.
    dialog.SetEditFlags("111 0a000");
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(dialog.Field(k)->isEnabled(), k >= 3) << k;
        EXPECT_EQ(dialog.Field(k)->text().toStdString(), outputs[k]) << k;
    }
    // setText reaches a disabled field too, and GetOutput returns whatever the field then holds,
    // locked or not.
    dialog.Field(0)->setText("typed into a locked field");
    dialog.Field(3)->setText("ア");
    dialog.Field(8)->setText("");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetOutput(0), "typed into a locked field"); // what the field holds is taken
    EXPECT_EQ(dialog.GetOutput(1), "h1");
    // Typed text comes back as the bytes the key file stores, not as UTF-8.
    EXPECT_EQ(dialog.GetOutput(3), "\x83\x41");
    EXPECT_EQ(dialog.GetOutput(8), "");
}

TEST_F(Settings, KeyEditRefusesTextTheFileCannotHold)
{
    // A character the file's encoding cannot hold is refused, and so is a double quote beside
    // other text or doubled; a lone double quote is taken as it is.
    struct Case {
        const char* typed;
        const char* message; // null when the text is taken
        const char* stored;
    } cases[] = {
        {"😀", texts::KEY_TEXT_NOT_SHIFT_JIS, nullptr},
        {"a\"b", texts::KEY_TEXT_DOUBLE_QUOTE, nullptr},
        {"\"\"", texts::KEY_TEXT_DOUBLE_QUOTE, nullptr},
        {"\"", nullptr, "\""},
        {"～①", nullptr, "\x81\x60\x87\x40"},
    };
    for (const Case& c : cases) {
        platform.messages.clear();
        CKeyEditDlg dialog(platform);
        dialog.SetOutput(0, "old");
        dialog.Field(0)->setText(QString::fromUtf8(c.typed));
        dialog.accept();
        // A refused text leaves the dialog open with result 0, shows one warning and keeps the old
        // output.
        if (c.message) {
            EXPECT_EQ(dialog.result(), 0) << c.typed; // still open
            EXPECT_EQ(platform.messages, (std::vector<ShownMessage>{{c.message, MessageIcon::Warning}})) << c.typed;
            EXPECT_EQ(dialog.GetOutput(0), "old");
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
            EXPECT_TRUE(platform.messages.empty()) << c.typed;
            EXPECT_EQ(dialog.GetOutput(0), c.stored) << c.typed;
        }
    }
}

TEST_F(Settings, KeyEditNotesOutputsThatClassicPagesTakeAsMarkup)
{
    struct Case {
        const char* output;
        bool note;
    } cases[] = {
        {"あ", false}, {"<BS>", false}, {"<REUSE>", false}, {">", false},   {"\"", false},
        {"<", true},   {"&", true},     {"AT&T", true},     {"<!--", true}, {"<b>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        CKeyEditDlg dialog(platform);
        const QLabel* note = dialog.findChild<QLabel*>("classicMarkupNote");
        ASSERT_TRUE(note);
        EXPECT_EQ(note->text(), QString::fromUtf8(texts::KEY_TEXT_CLASSIC_MARKUP));
        EXPECT_TRUE(note->isHidden());
        // Given by the layout, in a locked field too.
        dialog.SetOutput(8, c.output);
        dialog.SetEditFlags("000000001");
        EXPECT_EQ(!note->isHidden(), c.note);
        dialog.SetOutput(8, "");
        EXPECT_TRUE(note->isHidden());
        // Typed, beside an output that holds none.
        dialog.SetOutput(0, "a");
        dialog.Field(4)->insert(QString::fromUtf8(c.output));
        EXPECT_EQ(!note->isHidden(), c.note);
        dialog.Field(4)->clear();
        EXPECT_TRUE(note->isHidden());
    }
}

TEST_F(Settings, EnterRightAfterOpeningConfirmsUnchanged)
{
    CKeyEditDlg dialog(platform);
    dialog.SetOutput(0, "\x82\xa0");
    // Enter goes to whatever widget has focus when the dialog opens, and it must accept without
    // changing output 0 or warning.
    test::WhenModal<CKeyEditDlg>([](CKeyEditDlg* edit) { QTest::keyClick(edit->focusWidget(), Qt::Key_Return); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetOutput(0), "\x82\xa0");
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Settings, UnchangedFieldsKeepBytesThatDoNotDecode)
{
    CKeyEditDlg dialog(platform);
    // A lone byte that does not decode survives because an unchanged field gives back the bytes it
    // was set with.
    dialog.SetOutput(0, "\x82");
    dialog.accept();
    EXPECT_EQ(dialog.GetOutput(0), "\x82");
}

// Opens the settings from the main window, edits key 0 in the key edit dialog and ends
// the settings with the given button; asked about unsaved edits, throws them away.
void EditKeyZero(ScriptedPlatform& platform, CSoftKeyDlg& window, const QString& newTap, bool confirmEdit,
                 const QString& end)
{
    // The key edit handler is set up before the edit button is clicked, inside the settings
    // handler that OnSettings at the end triggers.
    test::WhenModal<CSetupDlg>([&platform, newTap, confirmEdit, end](CSetupDlg* setup) {
        test::WhenModal<CKeyEditDlg>([newTap, confirmEdit](CKeyEditDlg* edit) {
            edit->Field(3)->setText(newTap);
            edit->findChild<QPushButton*>(confirmEdit ? "okButton" : "cancelButton")->click();
        });
        setup->KeyList().topLevelItem(0)->setSelected(true);
        setup->Button("editButton")->click();
        EXPECT_TRUE(setup->KeyList().topLevelItem(0)->isSelected()); // the edited row stays selected
        // Only a confirmed edit followed by cancel raises the unsaved-edits question, so No is
        // queued just then; cancelling with no edit asks nothing.
        if (end == "cancelButton" && confirmEdit) {
            platform.QueueAnswer(Answer::No);
        }
        setup->Button(end)->click();
    });
    window.OnSettings();
}

TEST_F(Settings, ConfirmedEditIsWrittenAndTheMainWindowReloads)
{
    CSoftKeyDlg window(platform, savePages);
    window.show();
    EditKeyZero(platform, window, "カ", true, "saveButton");
    EXPECT_TRUE(platform.messages.empty());
    const std::string written = test::ReadFile("softKB.skb");
    // Key 0 is written with its fourth output replaced by the bytes of what was typed, and its
    // other outputs kept.
    EXPECT_NE(written.find("\"A\",\"a1\",\"a2\",\"\x83\x4a\",\"a4\""), std::string::npos) << written;
    // The file as it was before saving is kept as softKB.skb.bak, and the main window reloads the
    // layout after the save.
    EXPECT_EQ(test::ReadFile("softKB.skb.bak"), test::WorkFolder::KEYS);
    EXPECT_FALSE(fs::exists("new.csv"));
    EXPECT_EQ(window.Layout().keys[0].outputs[3], "\x83\x4a");
}

TEST_F(Settings, CancelWritesNothing)
{
    CSoftKeyDlg window(platform, savePages);
    window.show();
    // An edit confirmed, then the settings cancelled.
    EditKeyZero(platform, window, "カ", true, "cancelButton");
    // An edit cancelled, then the settings confirmed: nothing was edited, nothing written.
    EditKeyZero(platform, window, "キ", false, "saveButton");
    EXPECT_EQ(test::ReadFile("softKB.skb"), test::WorkFolder::KEYS);
    EXPECT_FALSE(fs::exists("softKB.skb.bak"));
    EXPECT_EQ(window.Layout().keys[0].outputs[3], "a3");
}

TEST_F(Settings, ConfirmedEditWithoutChangeStillRewritesTheFile)
{
    CSoftKeyDlg window(platform, savePages);
    window.show();
    // Retyping the same text still counts as a confirmed edit: saving writes a backup and rewrites
    // the file byte for byte as it was.
    EditKeyZero(platform, window, "a3", true, "saveButton");
    EXPECT_EQ(test::ReadFile("softKB.skb.bak"), test::WorkFolder::KEYS);
    // Rewritten as it was, its leading comment line included.
    EXPECT_EQ(test::ReadFile("softKB.skb"), test::WorkFolder::KEYS);
}

#if SOFTKEY_HAVE_DRAWING
// The sheet is printed from the keys as edited, before they are saved, and opened.
TEST(SettingsDialog, PrintsTheSheetOfTheKeysBeingEdited)
{
    test::WorkFolder folder;
    ScriptedPlatform platform;
    CSetupDlg settings(platform);
    const std::string pdf = (folder.path() / "sheet.pdf").string();
    // The queued answer is the path the file dialog returns; the sheet is proposed as
    // softKB-sheet.pdf, written there as PDF and opened, while softKB.skb is not saved.
    platform.QueueFileAnswer(pdf);
    settings.PrintKeySheet();
    EXPECT_EQ(platform.proposedFileNames, std::vector<std::string>{"softKB-sheet.pdf"});
    EXPECT_EQ(test::ReadFile("sheet.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(platform.openedDocuments, std::vector<std::string>{pdf});
    EXPECT_EQ(test::ReadFile("softKB.skb"), test::WorkFolder::KEYS); // nothing saved

    // With no answer queued, the file dialog counts as cancelled: nothing is opened and no message
    // is shown.
    settings.PrintKeySheet(); // cancelled: nothing more happens
    EXPECT_EQ(platform.openedDocuments.size(), 1u);
    EXPECT_TRUE(platform.messages.empty());

    // Nothing opens PDF files: the user learns where the sheet is.
    platform.openResult = false;
    const std::string again = (folder.path() / "again.pdf").string();
    platform.QueueFileAnswer(again);
    settings.PrintKeySheet();
    EXPECT_EQ(test::ReadFile("again.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{{"キーシートを書き出しましたが、開けませんでした。"
                                          "次のファイルをPDFを表示できるソフトで開いて印刷してください。\n" +
                                              again,
                                          MessageIcon::Warning}}));
}
#endif

TEST_F(Settings, AWindowOnTheSettingsFolderReadsAndSavesThere)
{
    // The key files of the settings folder differ from those of the current folder (no
    // key 0 output "a3" there), the pictures and help come from the defaults, and the
    // current folder's files are never touched.
    fs::create_directories("config/softkey");
    fs::create_directories("defaults");
    std::string keys = test::WorkFolder::KEYS;
    // Key 0's fourth output becomes "s3" in the settings folder's copy, so a layout read from
    // there can be told apart from the current folder's.
    keys.replace(keys.find("\"a3\""), 4, "\"s3\"");
    test::WriteFile("config/softkey/softKB.skb", keys);
    test::WriteFile("config/softkey/keydef.skb", test::WorkFolder::FLAGS);
    test::WriteFile("defaults/help.html", "help");
    // Key files come from config/softkey and help from defaults; the third member sets the folder
    // label that the window's tooltip shows beside the path.
    const ProgramFolders folders{folder.path() / "config" / "softkey", folder.path() / "defaults", KEY_FOLDER_SETTINGS};

    CSoftKeyDlg window(platform, savePages, folders);
    window.show();
    EXPECT_EQ(window.Layout().keys[0].outputs[3], "s3");
    EXPECT_NE(window.toolTip().indexOf(QString::fromStdString(folders.keys.string())), -1)
        << window.toolTip().toStdString();
    EXPECT_NE(window.toolTip().indexOf(QString::fromUtf8(texts::KEY_FOLDER_SETTINGS)), -1);
    window.OnHelp();
    EXPECT_EQ(platform.openedDocuments, std::vector<std::string>{(folders.defaults / "help.html").string()});

    // Saving writes into the settings folder with its own backup there, and the current folder's
    // softKB.skb stays as it was, with no backup and no new.csv.
    EditKeyZero(platform, window, "カ", true, "saveButton");
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_NE(test::ReadFile("config/softkey/softKB.skb").find("\"\x83\x4a\""), std::string::npos);
    EXPECT_EQ(test::ReadFile("config/softkey/softKB.skb.bak"), keys);
    EXPECT_EQ(window.Layout().keys[0].outputs[3], "\x83\x4a");
    EXPECT_EQ(test::ReadFile("softKB.skb"), test::WorkFolder::KEYS);
    EXPECT_FALSE(fs::exists("softKB.skb.bak"));
    EXPECT_FALSE(fs::exists("new.csv"));
}

} // namespace
} // namespace softkey
