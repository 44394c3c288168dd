// The settings dialog.
#include "app/SetupDlg.h"

#include "app/DialogUnits.h"
#include "app/KeyEditDlg.h"
#include "app/QtPlatform.h"
#include "keyboard/KeyLabels.h"
#include "platform/Features.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/ShiftJis.h"
#include "platform/Texts.h"

#include <iterator>

#if SOFTKEY_HAVE_DRAWING
#include "drawing/KeySheet.h"
#endif

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

namespace softkey {

namespace {
// Column k of the list stands under header picture k.
constexpr int HEADER_X[KEY_OUTPUT_COUNT] = {7, 47, 86, 125, 165, 205, 243, 282, 321};

static_assert(std::size(texts::KEY_COLUMN_TITLES) == KEY_OUTPUT_COUNT);
} // namespace

CSetupDlg::CSetupDlg(IPlatform& owner, QWidget* parent) : CSetupDlg(owner, ProgramFolders::InCurrentFolder(), parent)
{
}

CSetupDlg::CSetupDlg(IPlatform& owner, ProgramFolders where, QWidget* parent)
    : DraggableDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), platform(owner), folders(std::move(where))
{
    setFixedSize(DluSize(378, 267));

    QPushButton* ok = MakeButton(this, QStringLiteral("saveButton"), IDB_SAVE, DluRect(321, 240, 50, 20), 'W');
    QPushButton* cancel =
        MakeButton(this, QStringLiteral("cancelButton"), IDB_SETUP_CANCEL, DluRect(265, 240, 50, 20), 'C');
    keyList = new QTreeWidget(this);
    keyList->setObjectName(QStringLiteral("keyList"));
    keyList->setGeometry(DluRect(7, 67, 364, 167));
    QPushButton* edit = MakeButton(this, QStringLiteral("editButton"), IDB_EDIT, DluRect(7, 240, 50, 20), 'E');
    // Enter belongs to the list, where it edits the selected key: no button is the
    // default, so Enter never writes and closes the dialog by surprise.
    // Tab order as the eye reads the window: the list, then the buttons left to right.
    setTabOrder(keyList, edit);
    setTabOrder(edit, cancel);
    setTabOrder(cancel, ok);

    connect(ok, &QPushButton::clicked, this, &CSetupDlg::WriteAndExit);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edit, &QPushButton::clicked, this, &CSetupDlg::EditSelectedKey);
    connect(keyList, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelectedKey(); });
    keyList->installEventFilter(this);
#if SOFTKEY_HAVE_DRAWING
    // The list's menu prints the sheet of the keys as they are being edited.
    keyList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(keyList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* print = menu.addAction(QString::fromUtf8(texts::PRINT_SHEET_ACTION));
        print->setEnabled(loaded);
        connect(print, &QAction::triggered, this, &CSetupDlg::PrintKeySheet);
        menu.exec(keyList->viewport()->mapToGlobal(at));
    });
#endif

    skin = std::make_unique<CPicture>(QString::fromStdString(PathToUtf8(folders.Find(SETUP_SKIN.file))));
    SetButtonBitmap(edit, IDB_EDIT);
    SetButtonBitmap(ok, IDB_SAVE);
    SetButtonBitmap(cancel, IDB_SETUP_CANCEL);
    for (int k = 0; k < KEY_OUTPUT_COUNT; ++k) {
        auto* header = new QLabel(this);
        header->setObjectName(QStringLiteral("outputHeader%1").arg(k));
        header->setGeometry(DluRect(HEADER_X[k], 46, 39, 20));
        header->setPixmap(AppBitmap(IDB_HEADER_FIRST + k));
        header->setScaledContents(true);
        headers[static_cast<size_t>(k)] = header;
    }

    PaintPanel(keyList);
    keyList->setRootIsDecorated(false);
    keyList->setItemsExpandable(false);
    keyList->setSelectionMode(QAbstractItemView::SingleSelection);
    keyList->setSelectionBehavior(QAbstractItemView::SelectItems); // full rows once filled
    keyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    keyList->setColumnCount(KEY_OUTPUT_COUNT);
    QStringList titles;
    for (const char* title : texts::KEY_COLUMN_TITLES) {
        titles << QString::fromUtf8(title);
    }
    keyList->setHeaderLabels(titles);
    keyList->header()->hide();
    // Column k starts under picture k and reaches to the next picture; the last one
    // fills what is left of the list, so all nine show and nothing scrolls sideways.
    keyList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keyList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    keyList->header()->setStretchLastSection(false);
    keyList->header()->setMinimumSectionSize(0);
    for (int k = 0; k + 1 < KEY_OUTPUT_COUNT; ++k) {
        keyList->setColumnWidth(k, Dlu(HEADER_X[k + 1]) - Dlu(HEADER_X[k]));
    }
    // The pictures stand over their columns, wherever the columns are.
    connect(keyList->header(), &QHeaderView::sectionResized, this, &CSetupDlg::PlaceHeaderPictures);
    connect(keyList->horizontalScrollBar(), &QScrollBar::valueChanged, this, &CSetupDlg::PlaceHeaderPictures);

    MessagesAboutFile aboutLayout(platform, PathToUtf8(folders.keys / KEY_FILE_NAME));
    loaded = layout.Load(folders.keys, false, aboutLayout);
    MessagesAboutFile aboutFlags(platform, PathToUtf8(folders.keys / KEY_FLAGS_FILE_NAME));
    layout.LoadEditFlags(folders.keys, aboutFlags);
    FillKeyList();
    keyList->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (!loaded) {
        // Nothing to show and nothing to save: the message above named the missing
        // file; edits could only be lost, and a save would write a layout without keys.
        edit->setEnabled(false);
        ok->setEnabled(false);
        keyList->setEnabled(false);
    }
}

bool CSetupDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == keyList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EditSelectedKey();
            return true;
        }
    }
    return DraggableDialog::eventFilter(watched, event);
}

void CSetupDlg::PlaceHeaderPictures()
{
    const QPoint origin = keyList->geometry().topLeft() + keyList->viewport()->geometry().topLeft();
    const int last = KEY_OUTPUT_COUNT - 1;
    keyList->setColumnWidth(last, std::max(0, keyList->viewport()->width() - keyList->header()->sectionPosition(last)));
    for (int k = 0; k < KEY_OUTPUT_COUNT; ++k) {
        QLabel* header = headers[static_cast<size_t>(k)];
        const int x = origin.x() + keyList->header()->sectionViewportPosition(k);
        const int width = std::min(Dlu(39), keyList->header()->sectionSize(k) - 1);
        header->setGeometry(x, header->y(), std::max(width, 0), header->height());
    }
}

void CSetupDlg::showEvent(QShowEvent* event)
{
    DraggableDialog::showEvent(event);
    PlaceHeaderPictures();
}

void CSetupDlg::reject()
{
    // Edits are not thrown away without a word.
    if (layout.modified && loaded) {
        const Answer answer = platform.Ask(texts::UNSAVED_EDITS, Choices::SaveDiscardCancel);
        if (answer == Answer::Yes) {
            WriteAndExit();
            return;
        }
        if (answer != Answer::No) {
            return;
        }
    }
    DraggableDialog::reject();
}

QPushButton* CSetupDlg::Button(const QString& name) const
{
    return FindButton(this, name);
}

QString CSetupDlg::CellText(const std::string& output)
{
    return output.empty() ? QStringLiteral("---") : QString::fromStdString(KeyLabel(output));
}

QString CSetupDlg::CellToolTip(const std::string& output)
{
    if (!IsControlOutput(output)) {
        return {};
    }
    return QString::fromUtf8(texts::KEY_OUTPUT_STORED_TIP).arg(QString::fromStdString(ShiftJisToUtf8(output)));
}

void CSetupDlg::SetRow(QTreeWidgetItem* item, int key)
{
    const KeyEntry& entry = layout.keys[static_cast<size_t>(key)];
    for (int k = 0; k < KEY_OUTPUT_COUNT; ++k) {
        const std::string& output = entry.outputs[static_cast<size_t>(k)];
        item->setText(k, CellText(output));
        item->setToolTip(k, CellToolTip(output));
    }
}

void CSetupDlg::FillKeyList()
{
    // A row for every key the layout file can hold, so that each one can be edited.
    for (int i = 0; i < MAX_KEYS; ++i) {
        auto* item = new QTreeWidgetItem;
        SetRow(item, i);
        keyList->addTopLevelItem(item);
    }
}

void CSetupDlg::RefreshKeyRow(int row)
{
    // Rewritten in place, the row keeps its selection, so the next edit is of the same key.
    SetRow(keyList->topLevelItem(row), row);
}

void CSetupDlg::EditSelectedKey()
{
    int selected = -1;
    for (int i = 0; i < MAX_KEYS && i < keyList->topLevelItemCount(); ++i) {
        if (keyList->topLevelItem(i)->isSelected()) {
            selected = i;
            break;
        }
    }
    if (selected < 0 || !loaded) {
        return;
    }
    KeyEntry entry = layout.keys[static_cast<size_t>(selected)];
    CKeyEditDlg dialog(platform, folders, this);
    for (int k = 0; k < KEY_OUTPUT_COUNT; ++k) {
        dialog.SetOutput(k, entry.outputs[static_cast<size_t>(k)]);
    }
    dialog.SetEditFlags(layout.GetEditFlags(selected));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    for (int k = 0; k < KEY_OUTPUT_COUNT; ++k) {
        entry.outputs[static_cast<size_t>(k)] = dialog.GetOutput(k);
    }
    layout.modified = true;
    layout.keys[static_cast<size_t>(selected)] = entry;
    RefreshKeyRow(selected);
}

void CSetupDlg::WriteAndExit()
{
    if (loaded) {
        MessagesAboutFile aboutLayout(platform, PathToUtf8(folders.keys / KEY_FILE_NAME));
        layout.SaveIfModified(folders.keys, aboutLayout);
    }
    accept();
}

void CSetupDlg::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    skin->Draw(painter, QPoint(0, -70), QSize(SETUP_SKIN.width, SETUP_SKIN.height));
    DraggableDialog::paintEvent(event);
}

void CSetupDlg::PrintKeySheet()
{
#if SOFTKEY_HAVE_DRAWING
    const std::optional<std::string> path = platform.ChooseFileToWrite("softKB-sheet.pdf", "PDF (*.pdf)", "pdf");
    if (!path) {
        return;
    }
    // The keys as the converter will place them.
    const std::unique_ptr<CKeyLayout> printed = WithHeaderOffsets(layout);
    SheetOptions options;
    options.title = KEY_FILE_NAME;
    std::string error;
    if (!WriteKeySheet(*printed, options, *path, &error)) {
        platform.ShowMessage(std::string(texts::SHEET_FAILED) + "\n" + *path + "\n(" + error + ")",
                             MessageIcon::Warning);
        return;
    }
    // Without a program for PDF files the sheet is still there: the user is told where.
    if (!platform.OpenDocument(*path)) {
        platform.ShowFileMessage(texts::SHEET_NOT_OPENED, *path, MessageIcon::Warning);
    }
#endif
}

} // namespace softkey
