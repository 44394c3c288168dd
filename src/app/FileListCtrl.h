// The conversion list of the main window: ink files dropped from the desktop, with
// their state and the page written for each, shown from a ConversionRowModel.
#pragma once

#include "app/ConversionRowModel.h"

#include <QStringList>
#include <QTreeView>

#include <functional>
#include <vector>

class QMenu;

namespace softkey {

class IPlatform;

class CFileListCtrl : public QTreeView {
    Q_OBJECT
public:
    explicit CFileListCtrl(IPlatform& platform, QWidget* parent = nullptr);

    ConversionRowModel& Model() { return rows; }
    const ConversionRowModel& Model() const { return rows; }

    // Each path becomes a row in "未変換", in sorted place, and a folder a row for each
    // ink file in it and the folders under it (FindInkFiles); a folder without one is
    // told once control is back in the event loop. Other files are listed whatever they hold (the conversion tells them), but a
    // file listed already is not listed again.
    void AddPaths(const QStringList& paths);
    // The selected rows, top to bottom.
    std::vector<int> SelectedRows() const;
    // Adds row to the selection.
    void SelectRow(int row);
    // Opens the page of the first selected row when that row is converted; tells the
    // user, with the page's path, when it cannot be opened.
    void OpenSelectedPage();
    // Asks for ink files or folders (several at once) and lists them as a drop would.
    void AddFilesFromDialog();

    // The sentence the empty list shows, inviting a drop; none when empty.
    void SetDropHint(const QString& hint) { dropHint = hint; }
    // Whether the list shows the sentence now: it has one and no rows.
    bool DropHintShown() const { return !dropHint.isEmpty() && rows.rowCount() == 0; }

    // Adds the window's own entries to the list's menu, after those of the list.
    std::function<void(QMenu&)> addMenuEntries;

signals:
    void filesDropped();
    void deletePressed();       // the Delete key, to take the selected rows out
    void readResultRequested(); // the menu's entry to show what a row's file was read as

protected:
    // Paints the drop hint over the empty list.
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Delete asks to take the selected rows out. Up or Down with nothing selected selects
    // the row with the focus (the first row when none has it) instead of moving past it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    IPlatform& platform;
    ConversionRowModel rows;
    QString dropHint;
    QString lastFolder; // where the file dialog was left, for the next one
};

} // namespace softkey
