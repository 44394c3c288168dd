// The main window: the conversion list over the keyboard sheet picture, and the
// buttons that convert, open the key settings, show help, remove rows and exit.
#pragma once

#include "page/HtmlPageWriter.h"

#include "app/DraggableDialog.h"
#include "app/FileListCtrl.h"
#include "app/NotebookMaker.h"
#include "app/Picture.h"
#include "convert/BatchConversion.h"
#include "keyboard/KeyLayout.h"
#include "platform/ProgramFolders.h"

#include <memory>

class QPushButton;

namespace softkey {

class IPlatform;

class CSoftKeyDlg : public DraggableDialog {
    Q_OBJECT
public:
    // Reads the key files of folders.keys, and the pictures and help page through
    // ProgramFolders::Find; the other constructor takes all from the current folder.
    // Converting asks savePages where each page goes.
    CSoftKeyDlg(IPlatform& platform, IPageDestination& savePages, ProgramFolders folders, QWidget* parent = nullptr);
    CSoftKeyDlg(IPlatform& platform, IPageDestination& savePages, QWidget* parent = nullptr);
    ~CSoftKeyDlg() override;

    // Asks where each row's page goes; a cancelled question offers to cancel the rest.
    void OnConvert();
    // Asks for one folder and converts every row still to convert into it, as
    // softkey-convert --output-dir does; a page already there asks once whether to
    // replace them all or keep them all.
    void ConvertIntoFolder();
    // Asks for a folder of ink files and a site folder and keeps the one as a notebook in
    // the other (MakeNotebook), with the key layout and picture choice of the window; with
    // output, exports it too.
    void MakeNotebookOfFolder(NotebookOutput output);
    // Converts the first selected row's ink file in memory and shows what was read from
    // it in a window; nothing is written.
    void ShowReadResult();
    void OnSettings();
    void OnHelp();
    void OnRemove();

    CFileListCtrl& List() { return *list; }
    const CKeyLayout& Layout() const { return layout; }
    const PageArray& Pages() const { return pages; }
    const ProgramFolders& Folders() const { return folders; }

    // How pages are written: chosen in the list's menu and remembered in the user's
    // settings folder (PAGE_OPTIONS_FILE_NAME), read when the window opens.
    const PageOptions& Options() const { return pageOptions; }
    // Sets and remembers them; a file that cannot be written is told, and the choice
    // holds for this session.
    void SetPageOptions(const PageOptions& options);
    // A button by its object name: "convertButton", "settingsButton", "helpButton",
    // "removeButton" or "exitButton".
    QPushButton* Button(const QString& name) const;

    // Closes the window (Escape, the exit button, the window manager) after asking when
    // rows still wait for their pages: the list goes with the window.
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Convert(IPageDestination& destination, ConversionHooks hooks);
    size_t RowsStillToConvert() const;
    void UpdateRemoveButton();

    IPlatform& platform;
    IPageDestination& savePages;
    ProgramFolders folders;
    CFileListCtrl* list;
    CKeyLayout layout;
    bool layoutRead = false;
    PageArray pages;
    std::unique_ptr<CPicture> skin;
    std::filesystem::path optionsFile; // empty when the system names no settings folder
    PageOptions pageOptions;
};

} // namespace softkey
