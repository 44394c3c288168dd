// The settings dialog: every key with its nine outputs, edited one key at a time and
// written back to softKB.skb.
#pragma once

#include "app/DraggableDialog.h"
#include "app/Picture.h"
#include "keyboard/EditableKeyLayout.h"

#include <memory>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace softkey {

class IPlatform;

class CSetupDlg : public DraggableDialog {
    Q_OBJECT
public:
    enum ControlId { IDOK = 1, IDCANCEL = 2, IDC_KEY_LIST = 1009, IDC_EDIT = 1011, IDC_HEADER_FIRST = 1033 };
    static constexpr int KEY_ROWS = 90;

    explicit CSetupDlg(IPlatform& platform, QWidget* parent = nullptr);

    void FillKeyList();
    void RefreshKeyRow(int row);
    void EditSelectedKey();
    // Writes softKB.skb when a key was edited, then ends with OK whatever the write gave.
    void WriteAndExit();
    // Writes the key sheet of the keys as edited, unsaved edits included, to a PDF the
    // user chooses, and opens it for printing.
    void PrintKeySheet();

    QTreeWidget& KeyList() { return *keyList; }
    const CEditableKeyLayout& Layout() const { return layout; }
    QPushButton* Button(ControlId id) const;

    // The text a cell shows for an output: the output decoded, "---" when it is empty.
    static QString CellText(const std::string& output);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetRow(QTreeWidgetItem* item, int key);

    IPlatform& platform;
    QTreeWidget* keyList;
    std::unique_ptr<CPicture> skin;
    CEditableKeyLayout layout;
};

} // namespace softkey
