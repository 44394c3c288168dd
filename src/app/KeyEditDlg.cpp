// The key edit dialog.
#include "app/KeyEditDlg.h"

#include "app/DialogUnits.h"
#include "keyboard/EditableKeyLayout.h"
#include "page/PageMarkup.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/ShiftJis.h"
#include "platform/Texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace softkey {

namespace {
// One input mode's column, in dialog units: the x and width of its three fields, the x of its
// gesture marks and their y for each gesture, and the mode's header bitmap and its x.
struct Column {
    int editX;
    int editWidth;
    int pictureX;
    int pictureY[3];
    int modeBitmap;
    int modeX;
};
// The modes of INPUT_MODES, left to right.
constexpr Column COLUMNS[3] = {
    {25, 76, 8, {29, 49, 69}, IDB_MODE_HIRAGANA, 8},
    {120, 76, 104, {29, 49, 69}, IDB_MODE_KATAKANA, 104},
    {215, 77, 199, {30, 49, 70}, IDB_MODE_HANKAKU, 199},
};
// The gestures of KEY_GESTURES, top to bottom.
constexpr int ROW_Y[3] = {28, 48, 68};
// Indexed by gesture, in the same order as ROW_Y and GESTURE_NAMES.
constexpr int GESTURE_BITMAPS[3] = {IDB_MARK_TAP, IDB_MARK_UP, IDB_MARK_DOWN};
// The words of the widgets' object names.
constexpr const char* MODE_NAMES[3] = {"hiragana", "katakana", "hankaku"};
// Joined with a mode name for object names. For example, mode 1 with gesture 2 gives
// "katakanaDownField" and "katakanaDownMark".
constexpr const char* GESTURE_NAMES[3] = {"Tap", "Up", "Down"};

} // namespace

// Delegates to the main constructor, with the skin looked up from the current folder.
CKeyEditDlg::CKeyEditDlg(IPlatform& owner, QWidget* parent)
    : CKeyEditDlg(owner, ProgramFolders::InCurrentFolder(), parent)
{
}

CKeyEditDlg::CKeyEditDlg(IPlatform& owner, const ProgramFolders& folders, QWidget* parent)
    : DraggableDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), platform(owner)
{
    // 303 x 119 dialog units; through Dlu's integer arithmetic that is 454 x 178 pixels.
    setFixedSize(DluSize(303, 119));

    QPushButton* ok = MakeButton(this, QStringLiteral("okButton"), IDB_CONFIRM, DluRect(246, 92, 50, 20), 'O');
    // MakeButton turns auto-default off, but setDefault still makes Enter press OK.
    ok->setDefault(true);
    QPushButton* cancel =
        MakeButton(this, QStringLiteral("cancelButton"), IDB_EDIT_CANCEL, DluRect(191, 92, 50, 20), 'C');
    // OK goes to the overridden accept, which checks every field; Cancel closes straight away and
    // keeps nothing.
    connect(ok, &QPushButton::clicked, this, &CKeyEditDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    for (int mode = 0; mode < 3; ++mode) {
        const Column& column = COLUMNS[mode];
        for (int gesture = 0; gesture < 3; ++gesture) {
            // Fields are stored by the output index k, not by loop position, so fields, outputs
            // and shown all share one index.
            const int k = OutputIndex(INPUT_MODES[mode], KEY_GESTURES[gesture]);
            auto* field = new QLineEdit(this);
            const QString name = QString::fromLatin1(MODE_NAMES[mode]) + QString::fromLatin1(GESTURE_NAMES[gesture]);
            field->setObjectName(name + QStringLiteral("Field"));
            field->setGeometry(DluRect(column.editX, ROW_Y[gesture], column.editWidth, 18));
            field->setAlignment(Qt::AlignCenter);
            // A locked field is painted like the picture labels; an open one stays white.
            QPalette palette = field->palette();
            // Only the disabled state's background changes, so a locked field shows the panel
            // blue.
            palette.setColor(QPalette::Disabled, QPalette::Base, PANEL_COLOUR);
            field->setPalette(palette);
            fields[static_cast<size_t>(k)] = field;

            auto* mark = new QLabel(this);
            mark->setObjectName(name + QStringLiteral("Mark"));
            mark->setGeometry(DluRect(column.pictureX, column.pictureY[gesture], 13, 14));
            mark->setPixmap(AppBitmap(GESTURE_BITMAPS[gesture]));
            mark->setScaledContents(true);
            mark->setAutoFillBackground(true);
            PaintPanel(mark);
        }
        auto* modeLabel = new QLabel(this);
        modeLabel->setObjectName(QString::fromLatin1(MODE_NAMES[mode]) + QStringLiteral("Label"));
        modeLabel->setGeometry(DluRect(column.modeX, 7, 94, 18));
        modeLabel->setPixmap(AppBitmap(column.modeBitmap));
        modeLabel->setScaledContents(true);
        modeLabel->setAutoFillBackground(true);
        PaintPanel(modeLabel);
    }
    // Stored layouts use outputs such as <b> as markup in classic pages, which the modern
    // page shows as text; the note keeps that from surprising whoever types "<" or "&".
    markupNote = new QLabel(QString::fromUtf8(texts::KEY_TEXT_CLASSIC_MARKUP), this);
    markupNote->setObjectName(QStringLiteral("classicMarkupNote"));
    markupNote->setGeometry(DluRect(8, 90, 178, 22));
    markupNote->setWordWrap(true);
    markupNote->setAutoFillBackground(true);
    PaintPanel(markupNote);
    markupNote->hide();
    // Any edit rechecks all nine fields, so the note hides again once no field holds markup.
    for (QLineEdit* field : fields) {
        connect(field, &QLineEdit::textChanged, this, &CKeyEditDlg::UpdateMarkupNote);
    }

    // Tab order as the eye reads the dialog: the fields row by row, left to right, then
    // the buttons left to right.
    QWidget* previous = nullptr;
    for (int gesture = 0; gesture < 3; ++gesture) {
        for (int mode = 0; mode < 3; ++mode) {
            QLineEdit* field = fields[static_cast<size_t>(OutputIndex(INPUT_MODES[mode], KEY_GESTURES[gesture]))];
            if (previous) {
                setTabOrder(previous, field);
            }
            previous = field;
        }
    }
    // The chain ends at the last field (hankaku, Down), then goes to Cancel and then OK.
    setTabOrder(previous, cancel);
    setTabOrder(cancel, ok);

    skin = std::make_unique<CPicture>(QString::fromStdString(PathToUtf8(folders.Find(MAIN_SKIN.file))));
    // SetButtonBitmap reads the access key from the text MakeButton gave, so it must come after
    // MakeButton. It replaces the text with the picture and keeps the key as a shortcut.
    SetButtonBitmap(ok, IDB_CONFIRM);
    SetButtonBitmap(cancel, IDB_EDIT_CANCEL);
    ok->setFocus();
}

void CKeyEditDlg::SetOutput(int k, const std::string& output)
{
    // outputs keeps the stored Shift JIS bytes and shown keeps their decoded text. accept compares
    // a field with shown to tell which fields were edited.
    outputs[static_cast<size_t>(k)] = output;
    shown[static_cast<size_t>(k)] = QString::fromStdString(ShiftJisToUtf8(output));
    fields[static_cast<size_t>(k)]->setText(shown[static_cast<size_t>(k)]);
}

void CKeyEditDlg::SetEditFlags(std::string_view flags)
{
    for (size_t k = 0; k < fields.size() && k < flags.size(); ++k) {
        // Character k set to '1' locks field k. A shorter string leaves the later fields as they
        // were, and extra characters are ignored.
        fields[k]->setEnabled(flags[k] != '1');
    }
}

void CKeyEditDlg::UpdateMarkupNote()
{
    bool markup = false;
    for (const QLineEdit* field : fields) {
        markup = markup || ClassicPageTakesAsMarkup(field->text().toStdString());
    }
    markupNote->setVisible(markup);
}

void CKeyEditDlg::accept()
{
    // The work is done on a copy, so a failing field leaves outputs exactly as it was, including
    // the fields checked before it.
    std::array<std::string, KEY_OUTPUT_COUNT> taken = outputs;
    for (size_t k = 0; k < fields.size(); ++k) {
        const QString text = fields[k]->text();
        // A text left as it was keeps its bytes, also bytes that do not decode.
        if (text == shown[k]) {
            continue;
        }
        const std::optional<std::string> bytes = Utf8ToShiftJis(text.toStdString());
        // When a text cannot be written in Shift JIS, the user is warned and the focus goes to
        // that field. The dialog stays open with the edits in place.
        if (!bytes) {
            platform.ShowMessage(texts::KEY_TEXT_NOT_SHIFT_JIS, MessageIcon::Warning);
            fields[k]->setFocus();
            return;
        }
        // Bytes the layout cannot store give the KEY_TEXT_DOUBLE_QUOTE warning, and the dialog
        // stays open in the same way.
        if (!CEditableKeyLayout::CanStoreOutput(*bytes)) {
            platform.ShowMessage(texts::KEY_TEXT_DOUBLE_QUOTE, MessageIcon::Warning);
            fields[k]->setFocus();
            return;
        }
        taken[k] = *bytes;
    }
    // The outputs change only once all nine fields have passed, just before the dialog closes as
    // accepted.
    outputs = taken;
    DraggableDialog::accept();
}

void CKeyEditDlg::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The skin is drawn 800 x 400 starting 100 pixels above the top, so only the part below its
    // first 100 rows shows. It is painted before the base paint so everything else is drawn over
    // it.
    skin->Draw(painter, QPoint(0, -100), QSize(800, 400));
    DraggableDialog::paintEvent(event);
}

} // namespace softkey
