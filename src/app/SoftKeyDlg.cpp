// The main window.
#include "app/SoftKeyDlg.h"

#include "app/DialogUnits.h"
#include "app/OverlayViewer.h"
#include "app/QtPlatform.h"
#include "app/SetupDlg.h"
#include "page/PageOptionsFile.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/ProgramFolders.h"
#include "platform/Texts.h"

#ifdef SOFTKEY_HAVE_DRAWING
#include "drawing/Overlay.h"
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
    int widest = 0;
    for (const RowState state : {ROW_NOT_CONVERTED, ROW_CONVERTED, ROW_CANCELLED, ROW_INVALID, ROW_FAILED}) {
        widest = std::max(widest, list.fontMetrics().horizontalAdvance(QString::fromUtf8(GetStateText(state))));
    }
    return widest + 2 * list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 8;
}

constexpr const char* HELP_FILE_NAME = "help.html";
} // namespace

CSoftKeyDlg::CSoftKeyDlg(IPlatform& owner, QWidget* parent)
    : CSoftKeyDlg(owner, ProgramFolders::InCurrentFolder(), parent)
{
}

CSoftKeyDlg::CSoftKeyDlg(IPlatform& owner, ProgramFolders where, QWidget* parent)
    : DraggableDialog(parent, Qt::Window | Qt::FramelessWindowHint), platform(owner), folders(std::move(where))
{
    setFixedSize(DluSize(239, 257));
    setWindowIcon(QIcon(QStringLiteral(":/icon-32.png")));

    QPushButton* exit = MakeButton(this, QStringLiteral("exitButton"), IDB_EXIT, DluRect(182, 230, 50, 20), 'X');
    QPushButton* help = MakeButton(this, QStringLiteral("helpButton"), IDB_HELP, DluRect(123, 230, 50, 20), 'H');
    QPushButton* convert = MakeButton(this, QStringLiteral("convertButton"), IDB_CONVERT, DluRect(7, 230, 50, 20), 'C');
    QPushButton* settings =
        MakeButton(this, QStringLiteral("settingsButton"), IDB_SETTINGS, DluRect(65, 230, 50, 20), 'S');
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
    connect(open, &QShortcut::activated, list, &CFileListCtrl::AddFilesFromDialog);
    connect(list, &CFileListCtrl::deletePressed, this, &CSoftKeyDlg::OnRemove);

    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, &CSoftKeyDlg::OnHelp);
    connect(convert, &QPushButton::clicked, this, &CSoftKeyDlg::OnConvert);
    connect(settings, &QPushButton::clicked, this, &CSoftKeyDlg::OnSettings);
    connect(remove, &QPushButton::clicked, this, &CSoftKeyDlg::OnRemove);
    connect(list, &CFileListCtrl::clickedInList, this, &CSoftKeyDlg::OnListClicked);
    connect(list, &CFileListCtrl::readResultRequested, this, &CSoftKeyDlg::ShowReadResult);

    // The page style and picture format, remembered between sessions.
    if (const std::filesystem::path userFolder = UserSettingsFolder(); !userFolder.empty()) {
        optionsFile = userFolder / PAGE_OPTIONS_FILE_NAME;
        MessagesAboutFile aboutOptions(platform, PathToUtf8(optionsFile));
        pageOptions = ReadPageOptions(optionsFile, aboutOptions);
    }
    list->addMenuEntries = [this](QMenu& menu) {
        menu.addSeparator();
        QMenu* styles = menu.addMenu(QString::fromUtf8(texts::PAGE_STYLE_MENU));
        for (const auto& [style, text] :
             {std::pair{PAGE_CLASSIC, texts::PAGE_STYLE_CLASSIC}, std::pair{PAGE_MODERN, texts::PAGE_STYLE_MODERN}}) {
            QAction* action = styles->addAction(QString::fromUtf8(text));
            action->setCheckable(true);
            action->setChecked(pageOptions.style == style);
            connect(action, &QAction::triggered, this, [this, style = style] {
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
            action->setEnabled(CanWritePictureFormat(format));
            connect(action, &QAction::triggered, this, [this, format = format] {
                PageOptions options = pageOptions;
                options.pictures = format;
                SetPageOptions(options);
            });
        }
    };
    connect(list, &CFileListCtrl::filesDropped, this, [convert] { convert->setEnabled(true); });

    PaintPanel(list);
    list->header()->hide();
    // The state is read whole; the path takes the width that is left and loses its
    // middle when it is longer, so the list never scrolls sideways.
    list->header()->setStretchLastSection(false);
    list->header()->setMinimumSectionSize(0);
    list->header()->setSectionResizeMode(ConversionRowModel::COLUMN_PATH, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(ConversionRowModel::COLUMN_STATE, QHeaderView::Fixed);
    list->setColumnWidth(ConversionRowModel::COLUMN_STATE, StateColumnWidth(*list));
    list->setTextElideMode(Qt::ElideMiddle);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Without the key layout the window still runs, bare: no sheet picture, no button
    // pictures, no title and no drop hint.
    // Where the key files are, for whoever wonders: over the window's body.
    const char* how = folders.origin == KEY_FOLDER_CURRENT    ? texts::KEY_FOLDER_CURRENT
                      : folders.origin == KEY_FOLDER_SETTINGS ? texts::KEY_FOLDER_SETTINGS
                                                              : texts::KEY_FOLDER_DEFAULTS;
    setToolTip(QString::fromUtf8(texts::KEY_FOLDER_TIP)
                   .arg(QString::fromStdString(PathToUtf8(folders.keys)), QString::fromUtf8(how)));
    MessagesAboutFile aboutLayout(platform, PathToUtf8(folders.keys / KEY_FILE_NAME));
    if (!layout.Load(folders.keys, true, aboutLayout)) {
        return;
    }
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
    ClearPages(pages);
}

QPushButton* CSoftKeyDlg::Button(const QString& name) const
{
    return FindButton(this, name);
}

void CSoftKeyDlg::OnConvert()
{
    // The run works on a copy; each row the list shows takes its state as it finishes.
    std::vector<ConversionRow> rows = list->Model().Rows();
    ConversionHooks hooks;
    hooks.rowStarted = [this, &rows](size_t i) {
        // The save dialog for this file may start in its folder.
        platform.SetConvertedFile(rows[i].inkPath);
        const int row = static_cast<int>(i);
        list->SelectRow(row);
        list->selectionModel()->setCurrentIndex(list->Model().index(row, ConversionRowModel::COLUMN_PATH),
                                                QItemSelectionModel::NoUpdate);
        repaint();
    };
    hooks.rowFinished = [this, &rows](size_t i) { list->Model().SetRow(static_cast<int>(i), rows[i]); };
    ConvertFiles(rows, layout, pages, platform, hooks, pageOptions);
}

void CSoftKeyDlg::OnSettings()
{
    CSetupDlg dialog(platform, folders, this);
    if (dialog.exec() == QDialog::Accepted) {
        MessagesAboutFile aboutLayout(platform, PathToUtf8(folders.keys / KEY_FILE_NAME));
        layout.Load(folders.keys, true, aboutLayout);
    }
}

void CSoftKeyDlg::OnHelp()
{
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

void CSoftKeyDlg::OnListClicked()
{
    Button(QStringLiteral("removeButton"))->setEnabled(!list->SelectedRows().empty());
}

void CSoftKeyDlg::paintEvent(QPaintEvent* event)
{
    if (skin) {
        QPainter painter(this);
        skin->Draw(painter, QPoint(0, -70), QSize(MAIN_SKIN.width, MAIN_SKIN.height));
    }
    DraggableDialog::paintEvent(event);
}

void CSoftKeyDlg::SetPageOptions(const PageOptions& options)
{
    pageOptions = options;
    if (!optionsFile.empty() && !WritePageOptions(optionsFile, options)) {
        platform.ShowFileMessage(texts::PAGE_OPTIONS_NOT_SAVED, PathToUtf8(optionsFile), MessageIcon::Warning);
    }
}

void CSoftKeyDlg::ShowReadResult()
{
#ifdef SOFTKEY_HAVE_DRAWING
    const std::vector<int> selected = list->SelectedRows();
    if (selected.empty()) {
        return;
    }
    const QString path = QString::fromStdString(list->Model().Row(selected.front()).inkPath);
    const ReadPage read = ReadStrokePage(path.toStdString(), layout, platform);
    if (!read.page) {
        return; // the reader told the user why
    }
    const std::string png = OverlayPng(*read.page, layout);
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()));
    COverlayViewer viewer(image, QString::fromUtf8(texts::READ_RESULT_TITLE) + QFileInfo(path).fileName(), this);
    viewer.exec();
#endif
}

} // namespace softkey
