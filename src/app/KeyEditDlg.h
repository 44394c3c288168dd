// The key edit dialog: the nine outputs of one key in a grid of input modes (columns)
// and gestures (rows); locked outputs are shown but cannot be changed.
#pragma once

#include "app/DraggableDialog.h"
#include "app/Picture.h"
#include "keyboard/KeyLayout.h"
#include "platform/ProgramFolders.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;

namespace softkey {

class IPlatform;

class CKeyEditDlg : public DraggableDialog {
    Q_OBJECT
public:
    // The background picture comes from the folders (ProgramFolders::Find).
    CKeyEditDlg(IPlatform& platform, const ProgramFolders& folders, QWidget* parent = nullptr);
    explicit CKeyEditDlg(IPlatform& platform, QWidget* parent = nullptr);

    // Output k (Shift_JIS bytes) goes to field k. The fields are named by mode and
    // gesture ("hiraganaTapField" … "hankakuDownField"), the buttons "okButton" and
    // "cancelButton".
    void SetOutput(int k, const std::string& output);
    std::string GetOutput(int k) const { return outputs[static_cast<size_t>(k)]; }
    // Character k of "1" locks output k.
    void SetEditFlags(std::string_view flags);

    QLineEdit* Field(int k) const { return fields[static_cast<size_t>(k)]; }

    // Takes the nine fields back as Shift_JIS and closes with OK; refuses, with a
    // message and the dialog left open, a text that Shift_JIS cannot hold or one that
    // puts a double quote beside other characters (the definition file cannot store it).
    void accept() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateMarkupNote();

    IPlatform& platform;
    // Says that classic pages take "<" and "&" as markup; shown while a field holds one.
    QLabel* markupNote = nullptr;
    std::array<QLineEdit*, KEY_OUTPUT_COUNT> fields{};
    std::array<std::string, KEY_OUTPUT_COUNT> outputs;
    std::array<QString, KEY_OUTPUT_COUNT> shown; // the decoded text each field was given
    std::unique_ptr<CPicture> skin;
};

} // namespace softkey
