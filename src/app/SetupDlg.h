// The settings dialog: every key with its nine outputs, edited one key at a time and
// written back to softKB.skb.
#pragma once

#include "app/DraggableDialog.h"
#include "app/Picture.h"
#include "keyboard/EditableKeyLayout.h"
#include "platform/ProgramFolders.h"

#include <array>
#include <memory>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace softkey {

class IPlatform;

class CSetupDlg : public DraggableDialog {
    Q_OBJECT
public:
    // Reads the key files of folders.keys and writes softKB.skb back there; the
    // background picture comes from the folders (ProgramFolders::Find).
    CSetupDlg(IPlatform& platform, ProgramFolders folders, QWidget* parent = nullptr);
    explicit CSetupDlg(IPlatform& platform, QWidget* parent = nullptr);

    void FillKeyList();
    void RefreshKeyRow(int row);
    void EditSelectedKey();
    // Writes softKB.skb into the key folder when a key was edited, then ends with OK whatever the write gave.
    void WriteAndExit();
    // Writes the key sheet of the keys as edited, unsaved edits included, to a PDF the
    // user chooses, and opens it for printing; when it cannot be opened, says where it
    // was written.
    void PrintKeySheet();
    // Cancel and Escape: after edits, asks whether to save them, throw them away or stay.
    void reject() override;
    // Whether softKB.skb could be read; without it nothing can be edited or written.
    bool LayoutLoaded() const { return loaded; }

    QTreeWidget& KeyList() { return *keyList; }
    const CEditableKeyLayout& Layout() const { return layout; }
    // A button by its object name: "editButton", "cancelButton" or "saveButton".
    QPushButton* Button(const QString& name) const;

    // The text a cell shows for an output: the word the printed sheet shows for it
    // (KeyLabel: "ひら" for "<HIRA>", "空白" for blanks, text as itself), "---" when it is
    // empty.
    static QString CellText(const std::string& output);
    // The tooltip of a cell whose word is not what the key file holds (a control token or
    // blanks): the stored output. None for other outputs.
    static QString CellToolTip(const std::string& output);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Enter in the key list edits the selected key.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetRow(QTreeWidgetItem* item, int key);
    void PlaceHeaderPictures();

    IPlatform& platform;
    ProgramFolders folders;
    QTreeWidget* keyList;
    std::array<QLabel*, KEY_OUTPUT_COUNT> headers{};
    bool loaded = false;
    std::unique_ptr<CPicture> skin;
    CEditableKeyLayout layout;
};

} // namespace softkey
