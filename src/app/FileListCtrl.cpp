// The conversion list of the main window.
#include "app/FileListCtrl.h"

#include "convert/BatchConversion.h"
#include "platform/Platform.h"
#include "platform/Texts.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace softkey {

CFileListCtrl::CFileListCtrl(IPlatform& owner, QWidget* parent) : QTreeWidget(parent), platform(owner)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems); // full rows once the window is set up
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

RowState CFileListCtrl::GetState(const QTreeWidgetItem* item)
{
    return static_cast<RowState>(item->data(COLUMN_STATE, Qt::UserRole).toInt());
}

void CFileListCtrl::SetState(QTreeWidgetItem* item, RowState state)
{
    item->setText(COLUMN_STATE, QString::fromUtf8(GetStateText(state)));
    item->setData(COLUMN_STATE, Qt::UserRole, static_cast<int>(state));
}

void CFileListCtrl::AddPaths(const QStringList& paths)
{
    if (hintShown) {
        hintShown = false;
        clear();
    }
    for (const QString& path : paths) {
        auto* item = new QTreeWidgetItem;
        item->setText(COLUMN_PATH, path);
        SetState(item, ROW_NOT_CONVERTED);
        item->setText(COLUMN_PAGE, QString());
        addTopLevelItem(item); // the sorted list puts it in its place
    }
}

void CFileListCtrl::OpenSelectedPage()
{
    // The first selected row among all rows, however long the list.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        if (!item->isSelected()) {
            continue;
        }
        if (GetState(item) == ROW_CONVERTED) {
            const std::string page = item->text(COLUMN_PAGE).toStdString();
            if (!platform.OpenDocument(page)) {
                platform.ShowFileMessage(texts::OPEN_DOCUMENT_FAILED, page, MessageIcon::Warning);
            }
        }
        return;
    }
}

void CFileListCtrl::AddFilesFromDialog()
{
    QFileDialog dialog(window(), QString::fromUtf8(texts::ADD_FILES).remove(QStringLiteral("…")));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({QString::fromUtf8(texts::INK_FILTER), QString::fromUtf8(texts::ALL_FILTER)});
    dialog.setDirectory(lastFolder.isEmpty() ? QDir::currentPath() : lastFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    lastFolder = dialog.directory().absolutePath();
    QStringList paths;
    for (const QString& file : dialog.selectedFiles()) {
        paths << QDir::toNativeSeparators(file);
    }
    AddPaths(paths);
    emit filesDropped();
}

void CFileListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Delete)) {
        emit deletePressed();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CFileListCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* add = menu.addAction(QString::fromUtf8(texts::ADD_FILES));
    add->setShortcut(QKeySequence::Open); // shown beside the entry; the window owns the key
    connect(add, &QAction::triggered, this, &CFileListCtrl::AddFilesFromDialog);
#ifdef SOFTKEY_HAVE_DRAWING
    QAction* read = menu.addAction(QString::fromUtf8(texts::SHOW_READ_RESULT_ACTION));
    read->setEnabled(!hintShown && !selectedItems().isEmpty());
    connect(read, &QAction::triggered, this, &CFileListCtrl::readResultRequested);
#endif
    if (addMenuEntries) {
        addMenuEntries(menu);
    }
    menu.exec(event->globalPos());
}

Qt::DropActions CFileListCtrl::supportedDropActions() const
{
    return Qt::CopyAction | Qt::LinkAction | Qt::MoveAction;
}

void CFileListCtrl::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CFileListCtrl::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CFileListCtrl::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile(); // kept whole, however long
        }
    }
    if (paths.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    AddPaths(paths);
    emit filesDropped();
}

void CFileListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    emit clickedInList();
}

void CFileListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    OpenSelectedPage();
}

} // namespace softkey
