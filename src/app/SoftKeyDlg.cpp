// The main window.
#include "app/SoftKeyDlg.h"

#include "app/DialogUnits.h"
#include "app/OverlayViewer.h"
#include "app/QtPlatform.h"
#include "app/SetupDlg.h"
#include "ink/InkFile.h"
#include "platform/Platform.h"
#include "platform/Texts.h"

#ifdef SOFTKEY_HAVE_DRAWING
#include "drawing/Overlay.h"
#endif

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPushButton>

namespace softkey {

CSoftKeyDlg::CSoftKeyDlg(IPlatform& owner, QWidget* parent)
    : DraggableDialog(parent, Qt::Window | Qt::FramelessWindowHint), platform(owner)
{
    setFixedSize(DluSize(239, 257));
    setWindowIcon(QIcon(QStringLiteral(":/icon-32.png")));

    // Controls in tab order.
    QPushButton* exit = MakeButton(this, IDOK, IDB_EXIT, DluRect(182, 230, 50, 20));
    QPushButton* help = MakeButton(this, ID_HELP, IDB_HELP, DluRect(123, 230, 50, 20), 'H');
    QPushButton* convert = MakeButton(this, IDC_CONVERT, IDB_CONVERT, DluRect(7, 230, 50, 20));
    QPushButton* settings = MakeButton(this, IDC_SETTINGS, IDB_SETTINGS, DluRect(65, 230, 50, 20));
    list = new CFileListCtrl(platform, this);
    list->setObjectName(QStringLiteral("fileList"));
    list->setGeometry(DluRect(7, 54, 225, 147));
    QPushButton* remove = MakeButton(this, IDC_REMOVE, IDB_REMOVE, DluRect(157, 203, 75, 20));

    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, &CSoftKeyDlg::OnHelp);
    connect(convert, &QPushButton::clicked, this, &CSoftKeyDlg::OnConvert);
    connect(settings, &QPushButton::clicked, this, &CSoftKeyDlg::OnSettings);
    connect(remove, &QPushButton::clicked, this, &CSoftKeyDlg::OnRemove);
    connect(list, &CFileListCtrl::clickedInList, this, &CSoftKeyDlg::OnListClicked);
    connect(list, &CFileListCtrl::filesDropped, this, [convert] { convert->setEnabled(true); });

    PaintPanel(list);
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("ファイル名"), QStringLiteral("処理状況"), QString()});
    list->setColumnWidth(CFileListCtrl::COLUMN_PATH, 300);
    list->setColumnWidth(CFileListCtrl::COLUMN_STATE, 90);
    list->setColumnHidden(CFileListCtrl::COLUMN_PAGE, true);
    list->header()->hide();
    list->header()->setStretchLastSection(false);
    list->setSortingEnabled(true);
    list->sortByColumn(CFileListCtrl::COLUMN_PATH, Qt::AscendingOrder);

    // Without the key layout the window still runs, bare: no sheet picture, no button
    // pictures, no title and no hint rows.
    if (!layout.Load(true, platform)) {
        return;
    }
    skin = std::make_unique<CPicture>(QStringLiteral("./") + QString::fromUtf8(MAIN_SKIN.file));
    SetButtonBitmap(settings, IDB_SETTINGS);
    SetButtonBitmap(convert, IDB_CONVERT);
    SetButtonBitmap(remove, IDB_REMOVE);
    SetButtonBitmap(help, IDB_HELP);
    SetButtonBitmap(exit, IDB_EXIT);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    setWindowTitle(QString::fromUtf8(texts::APP_TITLE));
    ShowDropHint();
}

CSoftKeyDlg::~CSoftKeyDlg()
{
    ClearPages(pages);
}

QPushButton* CSoftKeyDlg::Button(ControlId id) const
{
    return FindButton(this, id);
}

void CSoftKeyDlg::ShowDropHint()
{
    list->hintShown = true;
    for (int i = 0; i < 6; ++i) {
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString()}));
    }
    list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromUtf8(texts::DROP_HINT)}));
}

void CSoftKeyDlg::OnConvert()
{
    // The drop hint's rows are no files.
    if (list->hintShown) {
        platform.ShowMessage(texts::NOTHING_TO_CONVERT, MessageIcon::None);
        return;
    }
    std::vector<ConversionRow> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows.push_back({item->text(CFileListCtrl::COLUMN_PATH).toStdString(), CFileListCtrl::GetState(item),
                        item->text(CFileListCtrl::COLUMN_PAGE).toStdString()});
    }
    ConversionHooks hooks;
    hooks.rowStarted = [this](size_t i) {
        QTreeWidgetItem* item = list->topLevelItem(static_cast<int>(i));
        item->setSelected(true);
        list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        repaint();
    };
    hooks.rowFinished = [this, &rows](size_t i) {
        QTreeWidgetItem* item = list->topLevelItem(static_cast<int>(i));
        CFileListCtrl::SetState(item, rows[i].state);
        item->setText(CFileListCtrl::COLUMN_PAGE, QString::fromStdString(rows[i].pagePath));
    };
    ConvertFiles(rows, layout, pages, platform, hooks);
}

void CSoftKeyDlg::OnSettings()
{
    CSetupDlg dialog(platform, this);
    if (dialog.exec() == QDialog::Accepted) {
        layout.Load(true, platform);
    }
}

void CSoftKeyDlg::OnHelp()
{
    platform.OpenDocument((QDir::currentPath() + QStringLiteral("/help.html")).toStdString());
}

void CSoftKeyDlg::OnRemove()
{
    // Every selected row, however many.
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    for (QTreeWidgetItem* item : selected) {
        delete item;
    }
    if (list->topLevelItemCount() == 0) {
        ShowDropHint();
    }
}

void CSoftKeyDlg::OnListClicked()
{
    Button(IDC_REMOVE)->setEnabled(!list->selectedItems().isEmpty());
}

void CSoftKeyDlg::paintEvent(QPaintEvent* event)
{
    if (skin) {
        QPainter painter(this);
        skin->Draw(painter, QPoint(0, -70), QSize(MAIN_SKIN.width, MAIN_SKIN.height));
    }
    DraggableDialog::paintEvent(event);
}

void CSoftKeyDlg::ShowReadResult()
{
#ifdef SOFTKEY_HAVE_DRAWING
    if (list->hintShown) {
        return;
    }
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    const QString path = selected.constFirst()->text(CFileListCtrl::COLUMN_PATH);
    CInkFile reader;
    reader.SetPath(path.toStdString());
    if (!reader.DoParse(platform)) {
        return; // the reader told the user why
    }
    const CStrokePage page(reader.GetPoints(), reader.GetPointCount(), layout.Clone());
    const std::string png = OverlayPng(page, layout);
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()));
    COverlayViewer viewer(image, QString::fromUtf8(texts::READ_RESULT_TITLE) + QFileInfo(path).fileName(), this);
    viewer.exec();
#endif
}

} // namespace softkey
