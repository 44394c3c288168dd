// A dialog without a title bar that the user moves by dragging its body.
#include "app/DraggableDialog.h"

#include "app/Picture.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleOptionButton>
#include <QWindow>

#include <algorithm>

namespace softkey {

namespace {

// A push button that shows the keyboard focus as a clear ring inside its edge: the
// style's own focus frame is a faint line that the pictures make hard to see. Like the
// style's frame, it shows once the focus has moved by keyboard, not after a click.
class FocusRingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        QStyleOptionButton option;
        initStyleOption(&option);
        if (!(option.state & QStyle::State_HasFocus) || !(option.state & QStyle::State_KeyboardFocusChange)) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(FOCUS_RING_COLOUR, FOCUS_RING_WIDTH));
        painter.setBrush(Qt::NoBrush);
        const qreal inset = FOCUS_RING_WIDTH / 2.0 + 1;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 3, 3);
    }
};

} // namespace

DraggableDialog::DraggableDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
}

void DraggableDialog::setVisible(bool visible)
{
    // Placed before its native window exists, the window is created where it will show
    // and the window manager takes it there. Left to QDialog, it would be moved in its
    // show event, after creation: under a reparenting window manager the position Qt
    // then reads back may be that of the manager's frame before the frame is put in
    // place, and Qt would keep it until the window is moved (drops, dialogs and drags
    // would all miss).
    if (visible && !isVisible() && !testAttribute(Qt::WA_Moved)) {
        move(InitialPosition(this, size()));
    }
    QDialog::setVisible(visible);
}

void DraggableDialog::mousePressEvent(QMouseEvent* event)
{
    // Clicks on controls never reach here, so this is a press on the body.
    if (event->button() == Qt::LeftButton) {
        dragging = true;
        systemMoveTried = false;
        grabOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void DraggableDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging && (event->buttons() & Qt::LeftButton)) {
        // Where a program cannot place its windows (Wayland), the compositor moves it;
        // it is asked only once the pointer moves, so a mere click never starts a move
        // that waits for a release it has already missed.
        if (!CanPlaceWindows()) {
            if (!systemMoveTried && windowHandle()) {
                systemMoveTried = true;
                if (windowHandle()->startSystemMove()) {
                    dragging = false;
                }
            }
            event->accept();
            return;
        }
        // Elsewhere the window follows the pointer itself: the drag starts with the press
        // and ends with the release, both of which come here, so the window moves by
        // exactly the pointer's distance and a quick click leaves it where it was.
        move(event->globalPosition().toPoint() - grabOffset);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void DraggableDialog::mouseReleaseEvent(QMouseEvent* event)
{
    dragging = false;
    QDialog::mouseReleaseEvent(event);
}

bool CanPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

QPoint InitialPosition(const QWidget* window, const QSize& size)
{
    // Over the middle of the window it belongs to, or of the screen; never off the screen.
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return QPoint(0, 0);
    }
    const QRect area = screen->availableGeometry();
    const QPoint centre = owner && owner->isVisible() ? owner->frameGeometry().center() : area.center();
    QPoint topLeft = centre - QPoint(size.width() / 2, size.height() / 2);
    topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - size.width())));
    topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - size.height())));
    return topLeft;
}

QString AccessKeyToolTip(const QString& text)
{
    const QKeySequence accessKey = QKeySequence::mnemonic(text);
    QString plain = text;
    plain.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    plain.remove(QLatin1Char('&'));
    if (accessKey.isEmpty()) {
        return plain;
    }
    return QStringLiteral("%1 (%2)").arg(plain, accessKey.toString(QKeySequence::NativeText));
}

QPushButton* MakeButton(QWidget* parent, const QString& name, BitmapId bitmap, const QRect& geometry, char accessKey)
{
    QString text = QString::fromUtf8(FindBitmap(bitmap).text);
    if (accessKey != 0) {
        text += QStringLiteral("(&%1)").arg(QChar(accessKey));
    }
    auto* button = new FocusRingButton(text, parent);
    button->setToolTip(AccessKeyToolTip(button->text()));
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

QPushButton* FindButton(const QWidget* parent, const QString& name)
{
    return parent->findChild<QPushButton*>(name);
}

void PaintPanel(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, PANEL_COLOUR);
    palette.setColor(QPalette::Window, PANEL_COLOUR);
    widget->setPalette(palette);
}

void SetButtonBitmap(QPushButton* button, BitmapId bitmapId)
{
    const QPixmap bitmap = AppBitmap(bitmapId);
    if (bitmap.isNull()) {
        return;
    }
    // The text goes, its access key (the letter after "&") stays; the tooltip MakeButton
    // gave shows both, since the picture shows neither.
    const QKeySequence accessKey = QKeySequence::mnemonic(button->text());
    button->setAccessibleName(button->text());
    button->setText(QString());
    button->setShortcut(accessKey);
    button->setIcon(QIcon(bitmap));
    // The bitmap is drawn as large as the button allows, keeping its proportions.
    button->setIconSize(button->size() - QSize(4, 4));
}

} // namespace softkey
