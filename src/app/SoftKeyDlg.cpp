// The main window.
#include "app/SoftKeyDlg.h"

#include "app/DialogUnits.h"
#include "app/NotebookMaker.h"
#include "app/OverlayViewer.h"
#include "app/QtPlatform.h"
#include "app/SetupDlg.h"
#include "convert/OutputFolder.h"
#include "notebook/NotebookFoldersFile.h"
#include "notebook/NotebookRun.h"
#include "page/PageOptionsFile.h"
#include "platform/Features.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/ProgramFolders.h"
#include "platform/Texts.h"

#if SOFTKEY_HAVE_DRAWING
#include "drawing/Overlay.h"
#include "drawing/PdfPages.h"
#endif

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

#include <algorithm>

namespace softkey {

namespace {

// Wide enough for the longest state text and the cell's margins.
int StateColumnWidth(const QTreeView& list)
{
    // Measures every state text in the list's own font and keeps the widest.
    int widest = 0;
    for (const RowState state : {ROW_NOT_CONVERTED, ROW_CONVERTED, ROW_CANCELLED, ROW_INVALID, ROW_FAILED}) {
        widest = std::max(widest, list.fontMetrics().horizontalAdvance(QString::fromUtf8(GetStateText(state))));
    }
    // Worked example: a widest text of 60 pixels and a focus margin of 2 give 60 + 2·2 + 8 = 72
    // pixels.
    return widest + 2 * list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 8;
}

// Looked up through ProgramFolders::Find, like the skin pictures, so it may come from a folder
// other than the key folder.
constexpr const char* HELP_FILE_NAME = "help.html";
} // namespace

// Delegates with the folders found from the current folder.
CSoftKeyDlg::CSoftKeyDlg(IPlatform& owner, IPageDestination& asked, QWidget* parent)
    : CSoftKeyDlg(owner, asked, ProgramFolders::InCurrentFolder(), parent)
{
}

// Buttons, list, signals and page options are set up before the layout is read. A layout that
// fails to load returns early, so nothing above its load may depend on layoutRead or skin.
CSoftKeyDlg::CSoftKeyDlg(IPlatform& owner, IPageDestination& asked, ProgramFolders where, QWidget* parent)
    : DraggableDialog(parent, Qt::Window | Qt::FramelessWindowHint), platform(owner), savePages(asked),
      folders(std::move(where))
{
    setFixedSize(DluSize(239, 257));
    setWindowIcon(QIcon(QStringLiteral(":/icon-32.png")));

    QPushButton* exit = MakeButton(this, QStringLiteral("exitButton"), IDB_EXIT, DluRect(182, 230, 50, 20), 'X');
    QPushButton* help = MakeButton(this, QStringLiteral("helpButton"), IDB_HELP, DluRect(123, 230, 50, 20), 'H');
    QPushButton* convert = MakeButton(this, QStringLiteral("convertButton"), IDB_CONVERT, DluRect(7, 230, 50, 20), 'C');
    QPushButton* settings =
        MakeButton(this, QStringLiteral("settingsButton"), IDB_SETTINGS, DluRect(65, 230, 50, 20), 'S');
    // The list takes the platform so that its own file dialogs and messages share the owner
    // window.
    list = new CFileListCtrl(platform, this);
    list->setObjectName(QStringLiteral("fileList"));
    list->setGeometry(DluRect(7, 54, 225, 147));
    QPushButton* remove = MakeButton(this, QStringLiteral("removeButton"), IDB_REMOVE, DluRect(157, 203, 75, 20), 'R');
    // Tab order as the eye reads the window: the list, the button under it, then the
    // bottom row from left to right.
    setTabOrder(list, remove);
    setTabOrder(remove, convert);
    setTabOrder(convert, settings);
    setTabOrder(settings, help);
    setTabOrder(help, exit);

    // Files come in by a drop, the list's menu, Ctrl+O; Delete takes the selected rows out.
    auto* open = new QShortcut(QKeySequence::Open, this);
    // Ctrl+O opens the list's own file dialog directly, bypassing the menu.
    connect(open, &QShortcut::activated, list, &CFileListCtrl::AddFilesFromDialog);
    connect(list, &CFileListCtrl::deletePressed, this, &CSoftKeyDlg::OnRemove);

    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, &CSoftKeyDlg::OnHelp);
    connect(convert, &QPushButton::clicked, this, &CSoftKeyDlg::OnConvert);
    connect(settings, &QPushButton::clicked, this, &CSoftKeyDlg::OnSettings);
    connect(remove, &QPushButton::clicked, this, &CSoftKeyDlg::OnRemove);
    // Remove works on the selection, and only looks ready when there is one.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CSoftKeyDlg::UpdateRemoveButton);
    // Removal also refreshes the button, so that it follows the list after rows go as well as
    // after the selection changes.
    connect(&list->Model(), &QAbstractItemModel::rowsRemoved, this, &CSoftKeyDlg::UpdateRemoveButton);
    // Sets the first state before any signal has arrived.
    UpdateRemoveButton();
    connect(list, &CFileListCtrl::readResultRequested, this, &CSoftKeyDlg::ShowReadResult);

    // The page style and picture format, remembered between sessions.
    if (const std::filesystem::path userFolder = UserSettingsFolder(); !userFolder.empty()) {
        // Only when a user settings folder exists. Without one, pageOptions keeps its defaults,
        // optionsFile stays empty and SetPageOptions never writes.
        optionsFile = userFolder / PAGE_OPTIONS_FILE_NAME;
        MessagesAboutFile aboutOptions(platform, PathToUtf8(optionsFile));
        pageOptions = ReadPageOptions(optionsFile, aboutOptions);
    }
    // The menu entries are built each time the menu opens, so their enabled states reflect that
    // moment. Convert into folder needs rows still to convert, and the notebook entries need a
    // layout that was read.
    list->addMenuEntries = [this](QMenu& menu) {
        menu.addSeparator();
        QAction* intoFolder = menu.addAction(QString::fromUtf8(texts::CONVERT_INTO_FOLDER));
        intoFolder->setEnabled(RowsStillToConvert() > 0);
        connect(intoFolder, &QAction::triggered, this, &CSoftKeyDlg::ConvertIntoFolder);
        QAction* notebook = menu.addAction(QString::fromUtf8(texts::MAKE_NOTEBOOK));
        notebook->setEnabled(layoutRead);
        connect(notebook, &QAction::triggered, this, [this] { MakeNotebookOfFolder(NOTEBOOK_SITE); });
        // The feature flag is tested as a plain condition, so the PDF entry exists only in builds
        // with drawing, while the code still compiles in all builds.
        if (SOFTKEY_HAVE_DRAWING) {
            QAction* pdf = menu.addAction(QString::fromUtf8(texts::EXPORT_NOTEBOOK_PDF));
            pdf->setEnabled(layoutRead);
            connect(pdf, &QAction::triggered, this, [this] { MakeNotebookOfFolder(NOTEBOOK_PDF); });
        }
        QAction* markdown = menu.addAction(QString::fromUtf8(texts::EXPORT_NOTEBOOK_MARKDOWN));
        markdown->setEnabled(layoutRead);
        connect(markdown, &QAction::triggered, this, [this] { MakeNotebookOfFolder(NOTEBOOK_MARKDOWN); });
        menu.addSeparator();
        QMenu* styles = menu.addMenu(QString::fromUtf8(texts::PAGE_STYLE_MENU));
        for (const auto& [style, text] :
             {std::pair{PAGE_CLASSIC, texts::PAGE_STYLE_CLASSIC}, std::pair{PAGE_MODERN, texts::PAGE_STYLE_MODERN}}) {
            QAction* action = styles->addAction(QString::fromUtf8(text));
            action->setCheckable(true);
            action->setChecked(pageOptions.style == style);
            // The structured binding is copied into the lambda, because the loop and its bindings
            // end long before the action is triggered.
            connect(action, &QAction::triggered, this, [this, style = style] {
                // Copies the current options and changes one field, so the picture format survives
                // a change of style.
                PageOptions options = pageOptions;
                options.style = style;
                SetPageOptions(options);
            });
        }
        QMenu* formats = menu.addMenu(QString::fromUtf8(texts::PICTURES_MENU));
        for (const auto& [format, text] :
             {std::pair{PICTURE_JPEG, texts::PICTURES_JPEG}, std::pair{PICTURE_PNG, texts::PICTURES_PNG},
              std::pair{PICTURE_SVG, texts::PICTURES_SVG}}) {
            QAction* action = formats->addAction(QString::fromUtf8(text));
            action->setCheckable(true);
            action->setChecked(pageOptions.pictures == format);
            // A format this build cannot write stays listed but disabled.
            action->setEnabled(CanWritePictureFormat(format));
            connect(action, &QAction::triggered, this, [this, format = format] {
                PageOptions options = pageOptions;
                options.pictures = format;
                SetPageOptions(options);
            });
        }
    };
    // Any drop of files enables the convert button.
    connect(list, &CFileListCtrl::filesDropped, this, [convert] { convert->setEnabled(true); });

    PaintPanel(list);
    // The headers name the columns that the help speaks of.
    // The state is read whole; the path takes the width that is left and loses its
    // middle when it is longer, so the list never scrolls sideways.
    list->header()->setStretchLastSection(false);
    list->header()->setMinimumSectionSize(0);
    // The path column takes whatever width the state column leaves, and the state column keeps its
    // measured width.
    list->header()->setSectionResizeMode(ConversionRowModel::COLUMN_PATH, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(ConversionRowModel::COLUMN_STATE, QHeaderView::Fixed);
    list->setColumnWidth(ConversionRowModel::COLUMN_STATE, StateColumnWidth(*list));
    // Long paths lose their middle, keeping both the drive or root and the file name visible.
    list->setTextElideMode(Qt::ElideMiddle);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Without the key layout the window still runs, bare: no sheet picture, no button
    // pictures, no title and no drop hint.
    // Where the key files are, for whoever wonders: over the window's body.
    const char* how = folders.origin == KEY_FOLDER_CURRENT    ? texts::KEY_FOLDER_CURRENT
                      : folders.origin == KEY_FOLDER_SETTINGS ? texts::KEY_FOLDER_SETTINGS
                                                              : texts::KEY_FOLDER_DEFAULTS;
    // The tooltip names the key folder and how it was chosen: the current folder, the settings
    // folder, or the defaults.
    setToolTip(QString::fromUtf8(texts::KEY_FOLDER_TIP)
                   .arg(QString::fromStdString(PathToUtf8(folders.keys)), QString::fromUtf8(how)));
    MessagesAboutFile aboutLayout(platform, PathToUtf8(folders.keys / KEY_FILE_NAME));
    // On failure, skin stays null (paintEvent then skips it), layoutRead stays false, and the
    // window has no button pictures, title or drop hint.
    if (!layout.Load(folders.keys, true, aboutLayout)) {
        return;
    }
    layoutRead = true;
    skin = std::make_unique<CPicture>(QString::fromStdString(PathToUtf8(folders.Find(MAIN_SKIN.file))));
    SetButtonBitmap(settings, IDB_SETTINGS);
    SetButtonBitmap(convert, IDB_CONVERT);
    SetButtonBitmap(remove, IDB_REMOVE);
    SetButtonBitmap(help, IDB_HELP);
    SetButtonBitmap(exit, IDB_EXIT);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    setWindowTitle(QString::fromUtf8(texts::APP_TITLE));
    list->SetDropHint(QString::fromUtf8(texts::DROP_HINT));
}

CSoftKeyDlg::~CSoftKeyDlg()
{
    // pages is handed to every ConvertFiles run and is released only here, when the window goes.
    ClearPages(pages);
}

QPushButton* CSoftKeyDlg::Button(const QString& name) const
{
    return FindButton(this, name);
}

// Converts every row through the save-dialog destination, offering to cancel the rest of the run.
void CSoftKeyDlg::OnConvert()
{
    ConversionHooks hooks;
    hooks.offerToCancelTheRest = true;
    Convert(savePages, hooks);
}

void CSoftKeyDlg::ConvertIntoFolder()
{
    // The first row still to convert sets where the folder dialog starts.
    const std::vector<ConversionRow>& rows = list->Model().Rows();
    const auto first =
        std::find_if(rows.begin(), rows.end(), [](const ConversionRow& row) { return StillToConvert(row.state); });
    if (first == rows.end()) {
        return;
    }
    // The folder dialog may start beside the first file.
    platform.SetConvertedFile(first->inkPath);
    // The title is the menu text without its ellipsis; the empty proposal lets the platform's hint
    // choose the start folder.
    const std::optional<std::string> folder = platform.ChooseFolder(
        QString::fromUtf8(texts::CONVERT_INTO_FOLDER).remove(QStringLiteral("…")).toStdString(), {});
    if (!folder) {
        return;
    }
    // Made once here, so that a folder that cannot be made is told once, not for every row.
    if (const std::error_code ec = MakeOutputFolder(PathFromUtf8(*folder))) {
        // On failure the run is abandoned before any row is touched.
        platform.ShowFileMessage(WithReason(texts::PAGE_FOLDER_FAILED, ec), *folder, MessageIcon::Warning);
        return;
    }
    // Existing pages in the chosen folder are asked about, and only rows still to convert take
    // part.
    FolderPages intoFolder(platform, PathFromUtf8(*folder), ExistingPages::Ask);
    ConversionHooks hooks;
    hooks.onlyRowsStillToConvert = true;
    Convert(intoFolder, hooks);
}

void CSoftKeyDlg::Convert(IPageDestination& destination, ConversionHooks hooks)
{
    // The run works on a copy; each row the list shows takes its state as it finishes.
    std::vector<ConversionRow> rows = list->Model().Rows();
    // Selects the running row and makes it current without changing the selection. repaint draws
    // it at once, before control returns to the event loop.
    hooks.rowStarted = [this, &rows](size_t i) {
        // The save dialog for this file may start in its folder.
        platform.SetConvertedFile(rows[i].inkPath);
        const int row = static_cast<int>(i);
        list->SelectRow(row);
        list->selectionModel()->setCurrentIndex(list->Model().index(row, ConversionRowModel::COLUMN_PATH),
                                                QItemSelectionModel::NoUpdate);
        repaint();
    };
    // Copies the row's final state from the run's copy into the shown model. Both hooks capture
    // rows by reference, so they must not be called after this method returns.
    hooks.rowFinished = [this, &rows](size_t i) { list->Model().SetRow(static_cast<int>(i), rows[i]); };
    // Cleared first, so that only rows of this run end up selected.
    list->clearSelection(); // the rows of this run are selected as they start
    ConvertFiles(rows, layout, pages, platform, destination, hooks, pageOptions);
    // The rows were selected one by one as they were converted; left so, one Delete would
    // empty the list.
    list->clearSelection();
}

// The notebook folders file lives in the user settings folder; its path is left empty when there
// is none.
void CSoftKeyDlg::MakeNotebookOfFolder(NotebookOutput output)
{
    const std::filesystem::path userFolder = UserSettingsFolder();
    NotebookRequest request{layout,
                            folders.keys / KEY_FILE_NAME,
                            pageOptions.pictures,
                            userFolder.empty() ? userFolder : userFolder / NOTEBOOK_FOLDERS_FILE_NAME,
                            output,
                            {}};
#if SOFTKEY_HAVE_DRAWING
    // The PDF document maker is attached only in builds with drawing.
    request.document = MakePdfDocument;
#endif
    MakeNotebook(request, platform, this);
}

// Counts the rows whose state StillToConvert accepts.
size_t CSoftKeyDlg::RowsStillToConvert() const
{
    const std::vector<ConversionRow>& rows = list->Model().Rows();
    return static_cast<size_t>(
        std::count_if(rows.begin(), rows.end(), [](const ConversionRow& row) { return StillToConvert(row.state); }));
}

// accept (the exit button) and reject both come through done. With, say, 3 rows left, the question
// is filled with "3", and any answer but Yes keeps the window open.
void CSoftKeyDlg::done(int result)
{
    if (const size_t left = RowsStillToConvert(); left > 0) {
        if (platform.Ask(FillIn(texts::CLOSE_WITH_ROWS_LEFT, {std::to_string(left)}), Choices::YesNo) != Answer::Yes) {
            return;
        }
    }
    DraggableDialog::done(result);
}

void CSoftKeyDlg::OnSettings()
{
    // The settings dialog works on the same folders. Only after OK is the layout read again, so
    // later conversions use the saved keys. A failed reload clears layoutRead, but the skin and
    // button pictures stay as they were.
    CSetupDlg dialog(platform, folders, this);
    if (dialog.exec() == QDialog::Accepted) {
        MessagesAboutFile aboutLayout(platform, PathToUtf8(folders.keys / KEY_FILE_NAME));
        layoutRead = layout.Load(folders.keys, true, aboutLayout);
    }
}

void CSoftKeyDlg::OnHelp()
{
    // When the desktop cannot open the help file, the message names the path that was tried.
    const std::string path = PathToUtf8(folders.Find(HELP_FILE_NAME));
    if (!platform.OpenDocument(path)) {
        platform.ShowFileMessage(texts::OPEN_DOCUMENT_FAILED, path, MessageIcon::Warning);
    }
}

void CSoftKeyDlg::OnRemove()
{
    // Every selected row, however many; the empty list shows its hint again.
    list->Model().RemoveRows(list->SelectedRows());
}

void CSoftKeyDlg::UpdateRemoveButton()
{
    // The remove button is found by its object name.
    Button(QStringLiteral("removeButton"))->setEnabled(!list->SelectedRows().empty());
}

void CSoftKeyDlg::paintEvent(QPaintEvent* event)
{
    // skin is null when the layout was not read; the base dialog then paints alone.
    if (skin) {
        QPainter painter(this);
        skin->Draw(painter, QPoint(0, -70), QSize(MAIN_SKIN.width, MAIN_SKIN.height));
    }
    DraggableDialog::paintEvent(event);
}

void CSoftKeyDlg::SetPageOptions(const PageOptions& options)
{
    // The new options apply in memory even when writing them fails; the message then names the
    // file.
    pageOptions = options;
    if (!optionsFile.empty() && !WritePageOptions(optionsFile, options)) {
        platform.ShowFileMessage(texts::PAGE_OPTIONS_NOT_SAVED, PathToUtf8(optionsFile), MessageIcon::Warning);
    }
}

void CSoftKeyDlg::ShowReadResult()
{
#if SOFTKEY_HAVE_DRAWING
    // Only the first selected row is shown.
    const std::vector<int> selected = list->SelectedRows();
    if (selected.empty()) {
        return;
    }
    const QString path = QString::fromStdString(list->Model().Row(selected.front()).inkPath);
    const ReadPage read = ReadStrokePage(path.toStdString(), layout, platform);
    if (!read.page) {
        return; // the reader told the user why
    }
    // The legend stands beside the picture, and the picture is drawn again at each zoom,
    // so that its labels stay readable however large the page.
    const CStrokePage& page = *read.page;
    // Each zoom renders the page again. unitsPerPixel is divided by zoom, so zoom 2 halves the
    // units per pixel and doubles the picture's size in pixels. The legend is left out of the
    // picture because the viewer shows it beside it.
    auto draw = [&](double zoom) {
        OverlayStyle style;
        style.legend = OverlayLegend::NONE;
        style.unitsPerPixel = OVERLAY_UNITS_PER_PIXEL / zoom;
        const OverlayPixels drawn = OverlayImage(page, layout, style);
        // The image wraps drawn's pixel buffer, 4 bytes per pixel; copy gives it its own pixels
        // before drawn goes out of scope.
        return QImage(reinterpret_cast<const uchar*>(drawn.pixels.data()), drawn.width, drawn.height, drawn.width * 4,
                      QImage::Format_RGB32)
            .copy();
    };
    QList<COverlayViewer::LegendRow> legend;
    // Legend colours are converted from the overlay's colour components into Qt colours, paired
    // with their texts.
    for (const OverlayLegendRow& row : OverlayLegendRows()) {
        legend.append({QColor::fromRgbF(static_cast<float>(row.colour.red), static_cast<float>(row.colour.green),
                                        static_cast<float>(row.colour.blue)),
                       QString::fromUtf8(row.text)});
    }
    // The viewer runs modally, while page and the draw lambda that refers to it are still alive.
    COverlayViewer viewer(draw, 2 * OVERLAY_MARGIN + 1, legend, QString::fromUtf8(OVERLAY_ORIENTATION),
                          QString::fromUtf8(texts::READ_RESULT_TITLE) + QFileInfo(path).fileName(), this);
    viewer.exec();
#endif
}

} // namespace softkey
