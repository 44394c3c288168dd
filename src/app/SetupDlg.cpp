// The settings dialog.
#include "app/SetupDlg.h"

#include "app/DialogUnits.h"
#include "app/KeyEditDlg.h"
#include "platform/Platform.h"
#include "platform/ShiftJis.h"
#include "platform/Texts.h"

#ifdef SOFTKEY_HAVE_DRAWING
#include "drawing/KeySheet.h"
#endif

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

namespace softkey {

namespace {
// Column k of the list stands under header picture 1033 + k.
constexpr int HEADER_X[KEY_OUTPUT_COUNT] = {7, 47, 86, 125, 165, 205, 243, 282, 321};

const char* const COLUMN_TITLES[KEY_OUTPUT_COUNT] = {"ﾀｯﾌﾟ[ひら]", "下上[ひら]", "上下[ひら]",
                                                     "ﾀｯﾌﾟ[カタ]", "下上[カタ]", "上下[カタ]",
                                                     "ﾀｯﾌﾟ[半角]", "下上[半角]", "上下[半角]"};
} // namespace

CSetupDlg::CSetupDlg(IPlatform& owner, QWidget* parent)
    : DraggableDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), platform(owner)
{
    setFixedSize(DluSize(378, 267));

    QPushButton* ok = MakeButton(this, IDOK, IDB_SAVE, DluRect(321, 240, 50, 20));
    QPushButton* cancel = MakeButton(this, IDCANCEL, IDB_SETUP_CANCEL, DluRect(265, 240, 50, 20));
    keyList = new QTreeWidget(this);
    keyList->setObjectName(QStringLiteral("keyList"));
    keyList->setGeometry(DluRect(7, 67, 364, 167));
    QPushButton* edit = MakeButton(this, IDC_EDIT, IDB_EDIT, DluRect(7, 240, 50, 20));
    ok->setDefault(true);

    connect(ok, &QPushButton::clicked, this, &CSetupDlg::WriteAndExit);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edit, &QPushButton::clicked, this, &CSetupDlg::EditSelectedKey);
    connect(keyList, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelectedKey(); });

    skin = std::make_unique<CPicture>(QStringLiteral("./") + QString::fromUtf8(SETUP_SKIN.file));
    SetButtonBitmap(edit, IDB_EDIT);
    SetButtonBitmap(ok, IDB_SAVE);
    SetButtonBitmap(cancel, IDB_SETUP_CANCEL);
    for (int k = 0; k < KEY_OUTPUT_COUNT; ++k) {
        auto* header = new QLabel(this);
        header->setObjectName(QStringLiteral("picture%1").arg(IDC_HEADER_FIRST + k));
        header->setGeometry(DluRect(HEADER_X[k], 46, 39, 20));
        header->setPixmap(AppBitmap(IDB_HEADER_FIRST + k));
        header->setScaledContents(true);
    }

    PaintPanel(keyList);
    keyList->setRootIsDecorated(false);
    keyList->setItemsExpandable(false);
    keyList->setSelectionMode(QAbstractItemView::SingleSelection);
    keyList->setSelectionBehavior(QAbstractItemView::SelectItems); // full rows once filled
    keyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    keyList->setColumnCount(KEY_OUTPUT_COUNT);
    QStringList titles;
    for (const char* title : COLUMN_TITLES) {
        titles << QString::fromUtf8(title);
    }
    keyList->setHeaderLabels(titles);
    for (int k = 0; k < KEY_OUTPUT_COUNT; ++k) {
        keyList->setColumnWidth(k, 68);
    }
    keyList->header()->hide();

    layout.Load(false, platform);
    layout.LoadEditFlags(platform);
    FillKeyList();
    keyList->setSelectionBehavior(QAbstractItemView::SelectRows);
}

QPushButton* CSetupDlg::Button(ControlId id) const
{
    return FindButton(this, id);
}

QString CSetupDlg::CellText(const std::string& output)
{
    return output.empty() ? QStringLiteral("---") : QString::fromStdString(ShiftJisToUtf8(output));
}

void CSetupDlg::SetRow(QTreeWidgetItem* item, int key)
{
    const KeyEntry& entry = layout.keys[static_cast<size_t>(key)];
    for (int k = 0; k < KEY_OUTPUT_COUNT; ++k) {
        item->setText(k, CellText(entry.outputs[static_cast<size_t>(k)]));
    }
}

void CSetupDlg::FillKeyList()
{
    for (int i = 0; i < KEY_ROWS; ++i) {
        auto* item = new QTreeWidgetItem;
        SetRow(item, i);
        keyList->addTopLevelItem(item);
    }
}

void CSetupDlg::RefreshKeyRow(int row)
{
    delete keyList->takeTopLevelItem(row);
    auto* item = new QTreeWidgetItem;
    SetRow(item, row);
    keyList->insertTopLevelItem(row, item);
}

void CSetupDlg::EditSelectedKey()
{
    int selected = -1;
    for (int i = 0; i < KEY_ROWS && i < keyList->topLevelItemCount(); ++i) {
        if (keyList->topLevelItem(i)->isSelected()) {
            selected = i;
            break;
        }
    }
    if (selected < 0) {
        return;
    }
    KeyEntry entry = layout.keys[static_cast<size_t>(selected)];
    CKeyEditDlg dialog(platform, this);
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
    layout.SaveIfModified(platform);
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
#ifdef SOFTKEY_HAVE_DRAWING
    const std::optional<std::string> path = platform.ChooseFileToWrite("softKB-sheet.pdf", "PDF (*.pdf)", "pdf");
    if (!path) {
        return;
    }
    // The keys as the converter will place them: with the header's offsets applied.
    CKeyLayout printed;
    printed.LoadFromText(layout.SaveToText(), true);
    SheetOptions options;
    options.title = KEY_FILE_NAME;
    std::string error;
    if (!WriteKeySheet(printed, options, *path, &error)) {
        platform.ShowMessage(std::string(texts::SHEET_FAILED) + "\n" + *path + "\n(" + error + ")",
                             MessageIcon::Warning);
        return;
    }
    platform.OpenDocument(*path);
#endif
}

} // namespace softkey
