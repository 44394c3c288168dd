// The conversion list of the main window: ink files dropped from the desktop, with
// their state and the page written for each.
#pragma once

#include "convert/BatchConversion.h"

#include <QStringList>

#include <functional>

class QMenu;
#include <QTreeWidget>

namespace softkey {

class IPlatform;

class CFileListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { COLUMN_PATH = 0, COLUMN_STATE = 1, COLUMN_PAGE = 2 };

    explicit CFileListCtrl(IPlatform& platform, QWidget* parent = nullptr);

    // Replaces the drop hint on the first drop; each path becomes a row in "未変換",
    // in sorted place. Nothing is filtered: files of any kind and folders are listed,
    // and a path listed already is listed again.
    void AddPaths(const QStringList& paths);
    // Opens the page of the first selected row when that row is converted; tells the
    // user, with the page's path, when it cannot be opened.
    void OpenSelectedPage();
    // Asks for ink files (several at once) and lists them as a drop would.
    void AddFilesFromDialog();

    // A row's state, kept beside the text the state column shows.
    static RowState GetState(const QTreeWidgetItem* item);
    static void SetState(QTreeWidgetItem* item, RowState state);

    bool hintShown = true;
    // Adds the window's own entries to the list's menu, after those of the list.
    std::function<void(QMenu&)> addMenuEntries;

signals:
    void filesDropped();
    void clickedInList();       // after every mouse click in the list
    void deletePressed();       // the Delete key, to take the selected rows out
    void readResultRequested(); // the menu's entry to show what a row's file was read as

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    Qt::DropActions supportedDropActions() const override;

private:
    IPlatform& platform;
    QString lastFolder; // where the file dialog was left, for the next one
};

} // namespace softkey
