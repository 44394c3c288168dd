// The conversion list of the main window.
#include "app/FileListCtrl.h"

#include "convert/BatchConversion.h"
#include "ink/InkFolder.h"
#include "platform/Features.h"
#include "platform/Platform.h"
#include "platform/Texts.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QUrl>

#include <algorithm>

namespace softkey {

namespace {

// The dialog of "ファイルを追加…": Open with a folder chosen takes the folder, as a drop
// would, where the plain dialog would go into it; a double click or Enter in its list
// still goes into a folder.
class InkFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // Open runs this with the current selection. When at least one chosen entry is a folder and
    // every chosen path exists, the selection is taken as it is; otherwise QFileDialog handles
    // Open itself, entering a lone folder or complaining about a name that is not there.
    void accept() override
    {
        const QStringList chosen = selectedFiles();
        const auto isFolder = [](const QString& path) { return QFileInfo(path).isDir(); };
        if (std::any_of(chosen.begin(), chosen.end(), isFolder) &&
            std::all_of(chosen.begin(), chosen.end(), [](const QString& path) { return QFileInfo::exists(path); })) {
            // Going straight to QDialog::accept skips QFileDialog's own handling, so exec returns
            // Accepted and selectedFiles still holds the folders, which AddPaths then searches.
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

} // namespace

// The view shows its own ConversionRowModel member. Drops are enabled on the viewport as well,
// since an item view's drag events arrive there. DropOnly means rows can never be dragged out.
CFileListCtrl::CFileListCtrl(IPlatform& owner, QWidget* parent) : QTreeView(parent), platform(owner)
{
    setModel(&rows);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems); // full rows once the window is set up
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// A path that is not a directory is listed as it is, even when it does not exist. A directory is
// replaced by what FindInkFiles finds in it. All the rows go to the model in one call, which sorts
// them and skips files already listed.
void CFileListCtrl::AddPaths(const QStringList& paths)
{
    std::vector<std::string> added;
    std::vector<std::string> withoutInk;
    for (const QString& path : paths) {
        const std::string utf8 = path.toStdString();
        if (!QFileInfo(path).isDir()) {
            added.push_back(utf8);
            continue;
        }
        const std::vector<std::string> found = FindInkFiles(utf8);
        // A folder without ink files adds no rows but is kept for the warning. For example,
        // dropping "a.ink" with an empty folder "d" lists one row and warns once, naming d.
        if (found.empty()) {
            withoutInk.push_back(utf8);
        }
        added.insert(added.end(), found.begin(), found.end());
    }
    rows.AddPaths(added);
    if (withoutInk.empty()) {
        return;
    }
    // Told once the drop is over: a message box inside it would hold the program the
    // files were dragged from until the box is closed.
    QMetaObject::invokeMethod(
        this,
        [this, withoutInk] {
            // withoutInk was copied into the lambda, so it still exists when the queued call runs.
            // Each folder gets its own message box, one after another.
            for (const std::string& folder : withoutInk) {
                platform.ShowFileMessage(texts::NO_INK_FILES_IN_FOLDER, folder, MessageIcon::Warning);
            }
        },
        Qt::QueuedConnection);
}

std::vector<int> CFileListCtrl::SelectedRows() const
{
    std::vector<int> selected;
    // selectedIndexes gives one index per selected cell, so a fully selected row appears once per
    // column. For example, rows 3 and 1 give 3, 3, 1, 1, and sorting and unique turn that into {1,
    // 3}.
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        selected.push_back(index.row());
    }
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    return selected;
}

void CFileListCtrl::SelectRow(int row)
{
    // Select with Rows adds both cells of the row and keeps whatever was already selected.
    selectionModel()->select(rows.index(row, ConversionRowModel::COLUMN_PATH),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void CFileListCtrl::OpenSelectedPage()
{
    // The first selected row among all rows, however long the list.
    const std::vector<int> selected = SelectedRows();
    if (selected.empty()) {
        return;
    }
    // Since SelectedRows is sorted, front is the lowest row number. A row in any other state does
    // nothing and shows no message.
    const ConversionRow& row = rows.Row(selected.front());
    if (row.state == ROW_CONVERTED) {
        if (!platform.OpenDocument(row.pagePath)) {
            platform.ShowFileMessage(texts::OPEN_DOCUMENT_FAILED, row.pagePath, MessageIcon::Warning);
        }
    }
}

void CFileListCtrl::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    // The hint is drawn only while a hint is set and the list has no rows.
    if (!DropHintShown()) {
        return;
    }
    // A cell of the seventh row across both columns, drawn as the list draws its cells.
    QStyleOptionViewItem cell;
    initViewItemOption(&cell);
    cell.features |= QStyleOptionViewItem::HasDisplay;
    cell.text = dropHint;
    // The row height comes from the style, measured for a cell holding the hint's text, so the
    // hint sits where a real row would. With rows 20 pixels high, 6 * 20 puts it at y = 120.
    const int rowHeight = style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), this).height();
    cell.rect = QRect(0, 6 * rowHeight, viewport()->width(), rowHeight);
    // These states are cleared so the hint always looks like a plain cell, even while the view has
    // the focus or the pointer.
    cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    QPainter painter(viewport());
    style()->drawControl(QStyle::CE_ItemViewItem, &cell, &painter, this);
}

void CFileListCtrl::AddFilesFromDialog()
{
    InkFileDialog dialog(window(), QString::fromUtf8(texts::ADD_FILES).remove(QStringLiteral("…")));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({QString::fromUtf8(texts::INK_FILTER), QString::fromUtf8(texts::ALL_FILTER)});
    // The first dialog opens in the current directory; each later one opens where the last was
    // left.
    dialog.setDirectory(lastFolder.isEmpty() ? QDir::currentPath() : lastFolder);
    // Cancelling, or accepting with nothing chosen, leaves the list unchanged, keeps lastFolder
    // and emits nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    lastFolder = dialog.directory().absolutePath();
    QStringList paths;
    for (const QString& file : dialog.selectedFiles()) {
        // Native separators give these paths the same form as dropped paths, which dropEvent
        // converts the same way.
        paths << QDir::toNativeSeparators(file);
    }
    AddPaths(paths);
    emit filesDropped();
}

void CFileListCtrl::keyPressEvent(QKeyEvent* event)
{
    // The key only emits the signal; the rows are taken out by whoever handles deletePressed.
    if (event->matches(QKeySequence::Delete)) {
        emit deletePressed();
        event->accept();
        return;
    }
    const bool upOrDown = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    // Only a plain Up or Down, on a list with rows and no selection, is taken here. Shift or Ctrl
    // with an arrow, and any arrow with a selection, go to QTreeView as usual.
    if (upOrDown && event->modifiers() == Qt::NoModifier && rows.rowCount() > 0 && SelectedRows().empty()) {
        const int row = currentIndex().isValid() ? currentIndex().row() : 0;
        selectionModel()->setCurrentIndex(rows.index(row, ConversionRowModel::COLUMN_PATH),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CFileListCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* add = menu.addAction(QString::fromUtf8(texts::ADD_FILES));
    add->setShortcut(QKeySequence::Open); // shown beside the entry; the window owns the key
    connect(add, &QAction::triggered, this, &CFileListCtrl::AddFilesFromDialog);
#if SOFTKEY_HAVE_DRAWING
    QAction* read = menu.addAction(QString::fromUtf8(texts::SHOW_READ_RESULT_ACTION));
    read->setEnabled(!SelectedRows().empty());
    connect(read, &QAction::triggered, this, &CFileListCtrl::readResultRequested);
#endif
    if (addMenuEntries) {
        addMenuEntries(menu);
    }
    // exec blocks until the menu closes, and any chosen entry's slot runs inside this call.
    menu.exec(event->globalPos());
}

void CFileListCtrl::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepting at enter is what lets Qt send the move and drop events that follow.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CFileListCtrl::dragMoveEvent(QDragMoveEvent* event)
{
    // Each move is accepted here rather than left to the item view's own check, which asks the
    // model; this keeps the drop allowed over rows and over empty space.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CFileListCtrl::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            // Kept whole, however long, and named as the system names files.
            paths << QDir::toNativeSeparators(url.toLocalFile());
        }
    }
    // When no URL is a local file the drop is not accepted, so the source is told that nothing was
    // taken.
    if (paths.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    AddPaths(paths);
    emit filesDropped();
}

void CFileListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    // The base handler runs first so the double-clicked row is selected before its page is opened.
    OpenSelectedPage();
}

} // namespace softkey
