// The conversion list of the main window.
#include "app/FileListCtrl.h"

#include "convert/BatchConversion.h"
#include "platform/Platform.h"

#include <QDropEvent>
#include <QHeaderView>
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
            platform.OpenDocument(item->text(COLUMN_PAGE).toStdString());
        }
        return;
    }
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
