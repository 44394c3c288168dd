// The main window: the drop hint, dropped rows, conversion states, opening a converted
// page, removing rows, and a start without the key layout.
#include "GuiTestSupport.h"

#include "app/ConversionRowModel.h"
#include "app/OverlayViewer.h"
#include "app/SoftKeyDlg.h"
#include "page/PageOptionsFile.h"
#include "platform/Features.h"
#include "platform/ProgramFolders.h"
#include "platform/Texts.h"
#include "testing/ScriptedDestination.h"
#include "testing/ScriptedPlatform.h"
#if SOFTKEY_HAVE_DRAWING
#include "drawing/Overlay.h"
#endif

#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace softkey {
namespace {

namespace fs = std::filesystem;

// The texts a column of the list shows, top to bottom.
QStringList Column(const CFileListCtrl& list, int column)
{
    QStringList texts;
    for (int i = 0; i < list.model()->rowCount(); ++i) {
        texts << list.model()->index(i, column).data().toString();
    }
    return texts;
}

QStringList Pages(const CFileListCtrl& list)
{
    QStringList pages;
    for (const ConversionRow& row : list.Model().Rows()) {
        pages << QString::fromStdString(row.pagePath);
    }
    return pages;
}

// Where row shows in the list's viewport.
QRect RowRect(const CFileListCtrl& list, int row)
{
    return list.visualRect(list.model()->index(row, 0));
}

// Whether any pixel of the image within area differs from the list's ground.
bool Painted(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != PANEL_COLOUR) {
                return true;
            }
        }
    }
    return false;
}

void Drop(CFileListCtrl& list, const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls << QUrl::fromLocalFile(path);
    }
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(list.viewport()->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &drop);
}

class MainWindow : public testing::Test {
protected:
    // A path in the folder as the system names it.
    QString Path(const char* name) const { return test::QPath((folder.path() / name).make_preferred()); }
    void WriteInk(const char* name, int x, int y) { test::WriteFile(name, test::InkBytes().TapAt(x, y).str()); }

    test::WorkFolder folder;
    ScriptedPlatform platform;
    ScriptedDestination savePages{platform};
};

TEST_F(MainWindow, DropReplacesTheHintAndRowsComeSorted)
{
    CSoftKeyDlg window(platform, savePages);
    CFileListCtrl& list = window.List();
    EXPECT_TRUE(list.DropHintShown());
    EXPECT_EQ(list.model()->rowCount(), 0);

    Drop(list, {Path("b.ink"), Path("a.ink")});
    EXPECT_FALSE(list.DropHintShown());
    EXPECT_EQ(Column(list, 0), QStringList({Path("a.ink"), Path("b.ink")}));
    EXPECT_EQ(Column(list, 1), QStringList({"未変換", "未変換"}));

    // A second drop adds, a path listed already is not listed again, and what is not
    // there is listed for the conversion to tell.
    const QString longPath = Path("") + QString(300, 'x') + ".ink";
    Drop(list, {Path("a.ink"), Path("c"), longPath});
    EXPECT_EQ(Column(list, 0), QStringList({Path("a.ink"), Path("b.ink"), Path("c"), longPath}));
    EXPECT_TRUE(platform.messages.empty());
}

// The model holds what the list shows: each state's text beside its path, the page
// only for a converted row, and the path kept however the row ends.
TEST_F(MainWindow, ModelShowsThePathAndTheStateOfEachRow)
{
    ConversionRowModel model;
    model.AddPaths({"/e", "/b", "/d", "/a", "/c"});
    model.AddPaths({"/b", "/x/../c", "/e/"}); // each a file listed already
    model.AddPaths({"/b"});
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 2);
    const RowState states[] = {ROW_NOT_CONVERTED, ROW_CONVERTED, ROW_CANCELLED, ROW_INVALID, ROW_FAILED};
    const char* texts[] = {"未変換", "変換済み", "キャンセル", "不正ファイル", "変換失敗"};
    for (int i = 0; i < 5; ++i) {
        model.SetRow(i, {"ignored", states[i], i == 1 ? "/pages/b.html" : ""});
    }
    QStringList paths;
    QStringList shown;
    for (int i = 0; i < model.rowCount(); ++i) {
        paths << model.index(i, ConversionRowModel::COLUMN_PATH).data().toString();
        shown << model.index(i, ConversionRowModel::COLUMN_STATE).data().toString();
    }
    EXPECT_EQ(paths, QStringList({"/a", "/b", "/c", "/d", "/e"}));
    EXPECT_EQ(shown, QStringList({texts[0], texts[1], texts[2], texts[3], texts[4]}));
    EXPECT_EQ(model.headerData(ConversionRowModel::COLUMN_PATH, Qt::Horizontal).toString(), "ファイル");
    EXPECT_EQ(model.headerData(ConversionRowModel::COLUMN_STATE, Qt::Horizontal).toString(), "状態");
    EXPECT_EQ(model.Row(1).pagePath, "/pages/b.html");
    EXPECT_EQ(model.Row(1).state, ROW_CONVERTED);
    EXPECT_FALSE(model.index(0, 2).data().isValid());
    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).isValid());
    // The path, which the list may cut in the middle, is whole in the row's tooltip.
    EXPECT_EQ(model.index(4, 0).data(Qt::ToolTipRole).toString(), "/e");
    EXPECT_EQ(model.index(4, 1).data(Qt::ToolTipRole).toString(), "/e");

    model.RemoveRows({4, 0, 4, 2});
    paths.clear();
    for (const ConversionRow& row : model.Rows()) {
        paths << QString::fromStdString(row.inkPath);
    }
    EXPECT_EQ(paths, QStringList({"/b", "/d"}));
    EXPECT_EQ(model.Row(0).state, ROW_CONVERTED);
    // A row taken out may come back.
    model.AddPaths({"/a"});
    EXPECT_EQ(model.rowCount(), 3);
}

// The empty list says where files go; the hint is painted by the list, not listed.
TEST_F(MainWindow, DropHintIsPaintedOnlyWhileTheListIsEmpty)
{
    CSoftKeyDlg window(platform, savePages);
    window.show();
    CFileListCtrl& list = window.List();
    // The hint stands where the seventh row would, below blank rows.
    const int line = list.fontMetrics().height();
    const QRect seventhRow(0, 4 * line, list.viewport()->width(), 6 * line);
    ASSERT_LE(seventhRow.bottom(), list.viewport()->rect().bottom());
    const QImage empty = list.viewport()->grab().toImage();
    EXPECT_TRUE(Painted(empty, seventhRow));
    EXPECT_FALSE(Painted(empty, QRect(0, 0, list.viewport()->width(), 4 * line)));

    list.AddPaths({Path("a.ink")});
    const QImage oneRow = list.viewport()->grab().toImage();
    EXPECT_FALSE(Painted(oneRow, seventhRow));
    EXPECT_TRUE(Painted(oneRow, RowRect(list, 0)));

    list.SelectRow(0);
    window.OnRemove();
    EXPECT_TRUE(Painted(list.viewport()->grab().toImage(), seventhRow));

    // Without the key layout the list stays blank.
    fs::remove("softKB.skb");
    CSoftKeyDlg bare(platform, savePages);
    bare.show();
    EXPECT_FALSE(Painted(bare.List().viewport()->grab().toImage(), bare.List().viewport()->rect()));
}

TEST_F(MainWindow, ConvertSetsTheStatesAndADoubleClickOpensOnlyAConvertedPage)
{
    WriteInk("a.ink", 1500, 1500);
    test::WriteFile("b.ink", "not ink");
    WriteInk("c.ink", 1500, 1500);
    CSoftKeyDlg window(platform, savePages);
    window.show();
    CFileListCtrl& list = window.List();

    // With only the hint there is nothing to convert.
    window.Button("convertButton")->click();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Trelvoのファイルをドラッグ＆ドロップし、変換ボタンを押してください。");

    Drop(list, {Path("c.ink"), Path("b.ink"), Path("a.ink")});
    savePages.QueueSaveAnswer((folder.path() / "a.html").string());
    savePages.QueueSaveAnswer(std::nullopt);
    window.Button("convertButton")->click();
    EXPECT_EQ(Column(list, 1), QStringList({"変換済み", "不正ファイル", "キャンセル"}));
    EXPECT_EQ(Pages(list), QStringList({Path("a.html"), "", ""}));
    EXPECT_EQ(test::ReadFile("a.html"), test::PAGE_HEAD + "<font style=\"font-size:12pt\">A" + test::PAGE_TAIL);
    EXPECT_EQ(window.Pages().size(), 3u);

    // Double clicks on the rows that are not converted open nothing.
    for (int row : {1, 2, 0}) {
        list.clearSelection();
        const QRect rect = RowRect(list, row);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    EXPECT_EQ(platform.openedDocuments, std::vector<std::string>{(folder.path() / "a.html").string()});
}

// A dropped folder adds the ink files in it and in the folders under it, whatever their
// names, each once; a folder without any is told, and gives no row.
TEST_F(MainWindow, DroppedFolderAddsItsInkFilesOnce)
{
    fs::create_directories("notes.ink/week 2");
    fs::create_directory("empty");
    const std::string ink = test::InkBytes().TapAt(1500, 1500).str();
    test::WriteFile("notes.ink/b.ink", ink);
    test::WriteFile("notes.ink/week 2/a", ink);
    test::WriteFile("notes.ink/readme.txt", "not ink");
    WriteInk("z.ink", 1500, 1500);
    CSoftKeyDlg window(platform, savePages);
    CFileListCtrl& list = window.List();
    Drop(list, {Path("notes.ink"), Path("z.ink"), Path("empty")});
    const QStringList rows({Path("notes.ink/b.ink"), Path("notes.ink/week 2/a"), Path("z.ink")});
    EXPECT_EQ(Column(list, 0), rows);
    EXPECT_TRUE(platform.messages.empty()); // not while the drop is under way
    QApplication::processEvents();
    EXPECT_EQ(platform.messages, (std::vector<ShownMessage>{
                                     {"このフォルダーにはインクファイルがありません。\n" + Path("empty").toStdString(),
                                      MessageIcon::Warning}}));

    // The folder again, a file of it, a file by another way to it: nothing new.
    Drop(list, {Path("notes.ink"), Path("notes.ink/b.ink"), Path("notes.ink/../z.ink")});
#ifndef _WIN32
    fs::create_directory_symlink(folder.path() / "notes.ink", "alias");
    Drop(list, {Path("alias"), Path("alias/b.ink")});
#endif
    EXPECT_EQ(Column(list, 0), rows);

    // Each row converts as a dropped file does.
    for (const char* page : {"b.html", "a.html", "z.html"}) {
        savePages.QueueSaveAnswer((folder.path() / page).string());
    }
    window.OnConvert();
    EXPECT_EQ(Column(list, 1), QStringList({"変換済み", "変換済み", "変換済み"}));
    EXPECT_EQ(platform.messages.size(), 1u);
}

#ifndef _WIN32
TEST_F(MainWindow, DroppedFifoIsRefusedWithoutHoldingTheWindow)
{
    // Nobody writes into the FIFO: opened the ordinary way, it would hold the window.
    ASSERT_EQ(mkfifo("pipe.ink", 0600), 0);
    CSoftKeyDlg window(platform, savePages);
    Drop(window.List(), {Path("pipe.ink")});
    window.OnConvert();
    EXPECT_EQ(Column(window.List(), 1), QStringList({"不正ファイル"}));
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{
                  {"ファイルのオープンで異常が発生しました。通常のファイルではなく名前付きパイプです。\n" +
                       Path("pipe.ink").toStdString(),
                   MessageIcon::None}}));
}
#endif

TEST_F(MainWindow, DoubleClickFindsTheFirstSelectedRowBeyondTheHundredth)
{
    CSoftKeyDlg window(platform, savePages);
    CFileListCtrl& list = window.List();
    QStringList paths;
    for (int i = 0; i < 120; ++i) {
        paths << Path("") + QStringLiteral("f%1.ink").arg(i, 3, 10, QChar('0'));
    }
    list.AddPaths(paths);
    list.Model().SetRow(110, {"", ROW_CONVERTED, "/tmp/page110.html"});
    list.SelectRow(115);
    list.SelectRow(110);
    list.OpenSelectedPage();
    EXPECT_EQ(platform.openedDocuments, std::vector<std::string>{"/tmp/page110.html"});
}

TEST_F(MainWindow, RemovingEveryRowBringsTheHintBack)
{
    CSoftKeyDlg window(platform, savePages);
    CFileListCtrl& list = window.List();

    // The hint is no row: nothing can be selected and removed.
    list.selectAll();
    window.OnRemove();
    EXPECT_TRUE(list.DropHintShown());

    list.AddPaths({Path("a.ink"), Path("b.ink"), Path("c.ink")});
    list.SelectRow(0);
    list.SelectRow(2);
    window.OnRemove();
    EXPECT_EQ(Column(list, 0), QStringList({Path("b.ink")}));
    EXPECT_FALSE(list.DropHintShown());

    window.OnRemove(); // nothing selected: nothing happens
    EXPECT_EQ(list.model()->rowCount(), 1);

    list.selectAll();
    window.OnRemove();
    EXPECT_TRUE(list.DropHintShown());
    EXPECT_EQ(list.model()->rowCount(), 0);
}

// Remove is ready exactly while rows are selected, however they were (or stopped being).
TEST_F(MainWindow, RemoveIsEnabledOnlyWithASelection)
{
    CSoftKeyDlg window(platform, savePages);
    window.show();
    CFileListCtrl& list = window.List();
    list.AddPaths({Path("a.ink"), Path("b.ink")});
    QPushButton* remove = window.Button("removeButton");
    EXPECT_FALSE(remove->isEnabled());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, RowRect(list, 0).center());
    EXPECT_TRUE(remove->isEnabled());
    const QPoint below(list.viewport()->rect().center().x(), list.viewport()->rect().bottom() - 2);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_FALSE(remove->isEnabled());
    list.SelectRow(1);
    EXPECT_TRUE(remove->isEnabled());
    window.OnRemove();
    EXPECT_FALSE(remove->isEnabled());
}

// Up or Down in a list without a selection selects the row with the focus, not the one
// after it.
TEST_F(MainWindow, FirstArrowKeySelectsARow)
{
    CSoftKeyDlg window(platform, savePages);
    window.show();
    CFileListCtrl& list = window.List();
    list.AddPaths({Path("a.ink"), Path("b.ink"), Path("c.ink")});
    list.setFocus();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        list.clearSelection();
        QTest::keyClick(&list, key);
        EXPECT_EQ(list.SelectedRows(), std::vector<int>{0}) << key;
    }
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.SelectedRows(), std::vector<int>{1});
    // Once a row was current, the first key selects that row.
    list.clearSelection();
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.SelectedRows(), std::vector<int>{1});
    EXPECT_TRUE(window.Button("removeButton")->isEnabled());
}

TEST_F(MainWindow, HelpOpensThePageOfTheCurrentFolder)
{
    CSoftKeyDlg window(platform, savePages);
    EXPECT_EQ(window.List().selectionBehavior(), QAbstractItemView::SelectRows);
    // The help button shows a picture but keeps its access key, Alt+H.
    EXPECT_EQ(window.Button("helpButton")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_H));
    window.Button("helpButton")->click();
    EXPECT_EQ(platform.openedDocuments, std::vector<std::string>{(fs::current_path() / "help.html").string()});
}

TEST_F(MainWindow, WithoutTheKeyLayoutTheWindowRunsBare)
{
    fs::remove("softKB.skb");
    CSoftKeyDlg window(platform, savePages);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0], (ShownMessage{"ソフトＫＢ定義ファイルがオープンできません\n" +
                                                      (fs::current_path() / "softKB.skb").string(),
                                                  MessageIcon::Warning}));
    EXPECT_EQ(window.List().model()->rowCount(), 0);
    EXPECT_FALSE(window.List().DropHintShown());
    EXPECT_TRUE(window.windowTitle().isEmpty());
    EXPECT_EQ(window.List().selectionBehavior(), QAbstractItemView::SelectItems); // no full-row selection
    EXPECT_FALSE(window.Button("convertButton")->text().isEmpty());               // no button pictures
    window.Button("convertButton")->click();
    EXPECT_EQ(platform.messages.size(), 2u);
}

TEST_F(MainWindow, StateColumnShowsWholeAndTheListNeverScrollsSideways)
{
    CSoftKeyDlg window(platform, savePages);
    window.show();
    CFileListCtrl& list = window.List();
    list.AddPaths({Path("") + QString(300, 'x') + ".ink", Path("a.ink")});
    list.Model().SetRow(0, {"", ROW_INVALID, ""});
    QApplication::processEvents();
    EXPECT_EQ(list.header()->sectionSize(ConversionRowModel::COLUMN_PATH) +
                  list.header()->sectionSize(ConversionRowModel::COLUMN_STATE),
              list.viewport()->width());
    for (const char* state : {"未変換", "変換済み", "キャンセル", "不正ファイル", "変換失敗"}) {
        EXPECT_GT(list.header()->sectionSize(ConversionRowModel::COLUMN_STATE),
                  list.fontMetrics().horizontalAdvance(QString::fromUtf8(state)))
            << state;
    }
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(list.textElideMode(), Qt::ElideMiddle);
}

TEST_F(MainWindow, FilesComeInByTheMenuOrCtrlOAndLeaveByDelete)
{
    WriteInk("a.ink", 1500, 1500);
    WriteInk("b.ink", 1500, 1500);
    CSoftKeyDlg window(platform, savePages);
    window.show();
    CFileListCtrl& list = window.List();

    // The list's menu offers to add files.
    QStringList entries;
    QTimer::singleShot(50, [&entries] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions()) {
                entries << action->text();
            }
            menu->close();
        }
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, list.viewport()->rect().center(),
                                list.viewport()->mapToGlobal(list.viewport()->rect().center()));
    QApplication::sendEvent(list.viewport(), &menuEvent);
    // Then the window's own entries: the page style and picture format.
    // The notebook's PDF is there where this build writes PDF, as the overlay and the sheet.
#if SOFTKEY_HAVE_DRAWING
    EXPECT_EQ(entries,
              (QStringList{"ファイルを追加…", "読み取り結果を表示", "", "フォルダを選んで一括変換…", "ノートを作成…",
                           "PDFに書き出す…", "Markdownに書き出す…", "", "ページの形式", "手書きの画像"}));
#else
    EXPECT_EQ(entries, (QStringList{"ファイルを追加…", "", "フォルダを選んで一括変換…", "ノートを作成…",
                                    "Markdownに書き出す…", "", "ページの形式", "手書きの画像"}));
#endif

    // Ctrl+O asks for ink files, several at once.
    QStringList filters;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    test::WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        mode = dialog->fileMode();
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"b.ink\" \"a.ink\"");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(filters, QStringList({"インクファイル (*.ink *.INK)", "すべてのファイル (*)"}));
    EXPECT_EQ(mode, QFileDialog::ExistingFiles);
    EXPECT_EQ(Column(list, 0), QStringList({Path("a.ink"), Path("b.ink")}));
    EXPECT_EQ(Column(list, 1), QStringList({"未変換", "未変換"}));

    // Open with a folder chosen adds the ink files in it, as a drop would; a file listed
    // already stays one row.
    fs::create_directory("more");
    WriteInk("more/c.ink", 1500, 1500);
    fs::copy_file("a.ink", "more/a.ink");
    test::WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"more\" \"a.ink\"");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Column(list, 0), QStringList({Path("a.ink"), Path("b.ink"), Path("more/a.ink"), Path("more/c.ink")}));

    // Delete takes the selected rows out.
    list.setFocus();
    list.SelectRow(0);
    list.SelectRow(2);
    list.SelectRow(3);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(Column(list, 0), QStringList({Path("b.ink")}));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MainWindow, APageOrHelpThatCannotBeOpenedIsToldWithItsPath)
{
    CSoftKeyDlg window(platform, savePages);
    platform.openResult = false;
    window.Button("helpButton")->click();
    CFileListCtrl& list = window.List();
    list.AddPaths({Path("a.ink")});
    list.Model().SetRow(0, {"", ROW_CONVERTED, Path("a.html").toStdString()});
    list.SelectRow(0);
    list.OpenSelectedPage();
    const std::string text = texts::OPEN_DOCUMENT_FAILED;
    EXPECT_EQ(platform.messages, (std::vector<ShownMessage>{
                                     {text + "\n" + (fs::current_path() / "help.html").string(), MessageIcon::Warning},
                                     {text + "\n" + Path("a.html").toStdString(), MessageIcon::Warning}}));
}

#if SOFTKEY_HAVE_DRAWING
// What a row's ink file was read as shows in a window that zooms; nothing is written.
TEST_F(MainWindow, ReadResultShowsTheOverlayOfTheSelectedRow)
{
    WriteInk("a.ink", 1500, 1500);
    CSoftKeyDlg window(platform, savePages);
    window.List().AddPaths({Path("a.ink")});
    window.List().SelectRow(0);
    const auto before = std::distance(fs::directory_iterator("."), fs::directory_iterator());
    QSize shown;
    QSize view;
    bool fitting = false;
    double zoomed = 0;
    test::WhenModal<COverlayViewer>([&](COverlayViewer* viewer) {
        const auto* picture = viewer->findChild<QLabel*>(QStringLiteral("overlayPicture"));
        shown = picture->pixmap().size();
        view = viewer->findChild<QScrollArea*>()->viewport()->size();
        fitting = viewer->Fitting();
        const double zoom = viewer->Zoom();
        QTest::keyClick(viewer, Qt::Key_Plus);
        zoomed = viewer->Zoom() / zoom;
        viewer->accept();
    });
    window.ShowReadResult();
    // The key tapped and the margin around it, drawn for the zoom it opens at, which fits.
    EXPECT_TRUE(fitting);
    EXPECT_GT(shown.width(), 2 * OVERLAY_MARGIN);
    EXPECT_LE(shown.width(), view.width());
    EXPECT_LE(shown.height(), view.height());
    EXPECT_DOUBLE_EQ(zoomed, 1.25);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), before);
    EXPECT_TRUE(platform.messages.empty());

    // A file that is no ink file is told as the conversion tells it, and shows nothing.
    test::WriteFile("b.ink", "nothing");
    window.List().clearSelection();
    window.List().AddPaths({Path("b.ink")});
    window.List().SelectRow(1);
    window.ShowReadResult();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text,
              "このTrelvoのインクファイルではない為、変換できません。\n" + Path("b.ink").toStdString());
}
#endif

// The page style and picture format are chosen in the list's menu, remembered in the
// settings folder, and used by the conversion.
TEST_F(MainWindow, PageOptionsAreChosenRememberedAndUsed)
{
    const fs::path remembered = UserSettingsFolder() / PAGE_OPTIONS_FILE_NAME;
    fs::remove(remembered);
    WriteInk("a.ink", 1500, 1500);
    {
        CSoftKeyDlg window(platform, savePages);
        EXPECT_EQ(window.Options(), PageOptions{});
        QMenu menu;
        window.List().addMenuEntries(menu);
        QStringList entries;
        for (const QAction* action : menu.actions()) {
            if (QMenu* sub = action->menu()) {
                for (QAction* choice : sub->actions()) {
                    entries << choice->text() + (choice->isChecked() ? "*" : "");
                    if (choice->text() == "今のブラウザー向け（UTF-8 HTML5）" || choice->text().startsWith("SVG")) {
                        choice->trigger();
                    }
                }
            }
        }
        EXPECT_EQ(entries, QStringList({"従来のページ（Shift_JIS）*", "今のブラウザー向け（UTF-8 HTML5）", "JPEG*",
                                        "PNG（劣化なし、小さい）", "SVG（線のまま、拡大してもくっきり）"}));
        EXPECT_EQ(window.Options(), (PageOptions{PAGE_MODERN, PICTURE_SVG}));
    }
    EXPECT_EQ(test::ReadFile(remembered), "page-style=modern\npictures=svg\n");

    // A new window starts from what was remembered and converts with it.
    CSoftKeyDlg window(platform, savePages);
    EXPECT_EQ(window.Options(), (PageOptions{PAGE_MODERN, PICTURE_SVG}));
    Drop(window.List(), {Path("a.ink")});
    savePages.QueueSaveAnswer((folder.path() / "a.html").string());
    window.OnConvert();
    EXPECT_EQ(test::ReadFile("a.html").rfind("<!DOCTYPE html>", 0), 0u);
    fs::remove(remembered);
}

// Escape, the exit button and the window manager's close ask first while rows wait for
// their pages; the list goes with the window.
TEST_F(MainWindow, ClosingWithRowsStillToConvertAsksFirst)
{
    struct Way {
        const char* name;
        std::function<void(CSoftKeyDlg&)> close;
    } ways[] = {
        {"Escape", [](CSoftKeyDlg& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
        {"exit button", [](CSoftKeyDlg& window) { window.Button("exitButton")->click(); }},
        {"window manager", [](CSoftKeyDlg& window) { window.close(); }},
    };
    for (const Way& way : ways) {
        CSoftKeyDlg window(platform, savePages);
        window.show();
        window.List().AddPaths({Path("a.ink"), Path("b.ink"), Path("c.ink")});
        window.List().Model().SetRow(0, {"", ROW_CONVERTED, "/pages/a.html"});
        window.List().Model().SetRow(1, {"", ROW_CANCELLED, ""});
        platform.questions.clear();
        platform.QueueAnswer(Answer::No);
        way.close(window);
        EXPECT_TRUE(window.isVisible()) << way.name;
        EXPECT_EQ(platform.questions,
                  std::vector<std::string>{"まだ変換していないファイルが2件あります。終了しますか？"})
            << way.name;
        platform.QueueAnswer(Answer::Yes);
        way.close(window);
        EXPECT_FALSE(window.isVisible()) << way.name;

        // Rows that are converted, or cannot be, close as an empty list does.
        CSoftKeyDlg finished(platform, savePages);
        finished.show();
        finished.List().AddPaths({Path("a.ink"), Path("b.ink")});
        finished.List().Model().SetRow(0, {"", ROW_CONVERTED, "/pages/a.html"});
        finished.List().Model().SetRow(1, {"", ROW_INVALID, ""});
        platform.questions.clear();
        way.close(finished);
        EXPECT_FALSE(finished.isVisible()) << way.name;
        EXPECT_TRUE(platform.questions.empty()) << way.name;
    }
}

// A second conversion whose question is cancelled leaves a converted row, and the way to
// its page, as they were; no row stays selected after a run.
TEST_F(MainWindow, ConvertedRowSurvivesACancelledSecondRunAndTheSelectionIsCleared)
{
    WriteInk("a.ink", 1500, 1500);
    WriteInk("b.ink", 1500, 1500);
    CSoftKeyDlg window(platform, savePages);
    window.show();
    CFileListCtrl& list = window.List();
    list.AddPaths({Path("a.ink"), Path("b.ink")});
    savePages.QueueSaveAnswer((folder.path() / "a.html").string());
    savePages.QueueSaveAnswer(std::nullopt);
    window.OnConvert();
    EXPECT_EQ(Column(list, 1), QStringList({"変換済み", "キャンセル"}));
    EXPECT_TRUE(list.SelectedRows().empty());
    EXPECT_FALSE(window.Button("removeButton")->isEnabled());

    // Cancelled again, both rows; the first cancel offers to cancel the rest.
    savePages.QueueSaveAnswer(std::nullopt);
    platform.QueueAnswer(Answer::Yes);
    window.OnConvert();
    EXPECT_EQ(Column(list, 1), QStringList({"変換済み", "キャンセル"}));
    EXPECT_EQ(platform.questions, std::vector<std::string>{"残りの1件の変換もキャンセルしますか？"});
    EXPECT_EQ(savePages.proposedNames.size(), 3u);
    EXPECT_TRUE(list.SelectedRows().empty());
    list.SelectRow(0);
    list.OpenSelectedPage();
    EXPECT_EQ(platform.openedDocuments, std::vector<std::string>{(folder.path() / "a.html").string()});
}

// The list's menu converts every row still to convert into one folder, made when missing,
// with the pages named after their ink files; a page already there asks once.
TEST_F(MainWindow, ConvertIntoAFolderTakesTheRowsStillToConvert)
{
    for (const char* name : {"a.ink", "b.ink", "c.ink"}) {
        WriteInk(name, 1500, 1500);
    }
    test::WriteFile("d.ink", "not ink");
    CSoftKeyDlg window(platform, savePages);
    CFileListCtrl& list = window.List();
    list.AddPaths({Path("a.ink"), Path("b.ink"), Path("c.ink"), Path("d.ink")});
    list.Model().SetRow(0, {"", ROW_CONVERTED, "/pages/a.html"});
    list.Model().SetRow(3, {"", ROW_INVALID, ""});
    // The menu's entry, in a menu that lives as long as the test.
    QMenu menu;
    auto entry = [&window, &menu] {
        menu.clear();
        window.List().addMenuEntries(menu);
        for (QAction* action : menu.actions()) {
            if (action->text() == "フォルダを選んで一括変換…") {
                return action;
            }
        }
        return static_cast<QAction*>(nullptr);
    };

    // A folder that does not exist yet; the dialog is cancelled once first.
    platform.QueueFolderAnswer(std::nullopt);
    ASSERT_NE(entry(), nullptr);
    entry()->trigger();
    EXPECT_EQ(Column(list, 1), QStringList({"変換済み", "未変換", "未変換", "不正ファイル"}));
    const fs::path out = folder.path() / "new" / "out";
    platform.QueueFolderAnswer(out.string());
    window.ConvertIntoFolder();
    EXPECT_EQ(platform.folderTitles, std::vector<std::string>(2, "フォルダを選んで一括変換"));
    EXPECT_EQ(Column(list, 1), QStringList({"変換済み", "変換済み", "変換済み", "不正ファイル"}));
    EXPECT_EQ(Pages(list), QStringList({"/pages/a.html", QString::fromStdString((out / "b.html").string()),
                                        QString::fromStdString((out / "c.html").string()), ""}));
    EXPECT_TRUE(savePages.proposedNames.empty()); // no save dialog
    // The dialogs after the run start where its pages went.
    EXPECT_EQ(platform.writtenPages, (std::vector<std::string>{(out / "b.html").string(), (out / "c.html").string()}));
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(list.SelectedRows().empty());

    // Into a folder that holds c's page: kept when the answer is no, and the row cancelled.
    list.Model().SetRow(1, {"", ROW_FAILED, ""});
    list.Model().SetRow(2, {"", ROW_CANCELLED, ""});
    fs::create_directory("other");
    test::WriteFile("other/c.html", "mine");
    platform.QueueFolderAnswer((folder.path() / "other").string());
    platform.QueueAnswer(Answer::No);
    window.ConvertIntoFolder();
    EXPECT_EQ(Column(list, 1), QStringList({"変換済み", "変換済み", "キャンセル", "不正ファイル"}));
    EXPECT_EQ(test::ReadFile("other/c.html"), "mine");
    EXPECT_EQ(platform.questions.size(), 1u);
    EXPECT_TRUE(platform.messages.empty());

    // With nothing left to convert the entry is off.
    list.Model().SetRow(2, {"", ROW_CONVERTED, "/pages/c.html"});
    EXPECT_FALSE(entry()->isEnabled());
}

// A folder for the pages that cannot be made is told once, with the system's reason.
TEST_F(MainWindow, ConvertIntoAFolderThatCannotBeMadeTellsWhy)
{
    WriteInk("a.ink", 1500, 1500);
    WriteInk("b.ink", 1500, 1500);
    test::WriteFile("file", "");
    CSoftKeyDlg window(platform, savePages);
    window.List().AddPaths({Path("a.ink"), Path("b.ink")});
    const std::string target = (folder.path() / "file" / "out").string();
    platform.QueueFolderAnswer(target);
    window.ConvertIntoFolder();
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{
                  {"出力先のフォルダーを作成できませんでした: Not a directory\n" + target, MessageIcon::Warning}}));
    EXPECT_EQ(Column(window.List(), 1), QStringList({"未変換", "未変換"}));
}

// The number of pixels of the ring's colour on a button.
int RingPixels(QPushButton* button)
{
    const QImage image = button->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == FOCUS_RING_COLOUR ? 1 : 0;
        }
    }
    return count;
}

// A picture button that the keyboard gave the focus shows a ring around its picture; one
// without the focus, or focused by a click in a window not used by keyboard, shows none.
TEST_F(MainWindow, KeyboardFocusShowsAClearRingOnAPictureButton)
{
    CSoftKeyDlg window(platform, savePages);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QPushButton* convert = window.Button("convertButton");
    ASSERT_TRUE(convert->text().isEmpty()); // it shows its picture
    EXPECT_EQ(RingPixels(convert), 0);
    window.List().setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&window.List(), Qt::Key_Tab); // Remove is off without a selection
    ASSERT_TRUE(convert->hasFocus());
    // Along each edge, the width of the ring.
    EXPECT_GE(RingPixels(convert), 2 * (convert->width() + convert->height()));
    EXPECT_EQ(RingPixels(window.Button("settingsButton")), 0);
    window.hide();

    // In a window used by mouse, a click (with nothing to convert, it only tells so) gives
    // the focus without a ring.
    CSoftKeyDlg clicked(platform, savePages);
    clicked.show();
    clicked.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&clicked));
    QPushButton* button = clicked.Button("convertButton");
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    ASSERT_TRUE(button->hasFocus());
    EXPECT_EQ(RingPixels(button), 0);
}

} // namespace
} // namespace softkey
