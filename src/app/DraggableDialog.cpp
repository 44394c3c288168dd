// A dialog without a title bar that the user moves by dragging its body.
#include "app/DraggableDialog.h"

#include "app/Picture.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

namespace softkey {

DraggableDialog::DraggableDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
}

void DraggableDialog::mousePressEvent(QMouseEvent* event)
{
    // Clicks on controls never reach here, so this is a press on the body.
    if (event->button() == Qt::LeftButton) {
        // The window system moves the window as if its title bar had been grabbed; where
        // it cannot, the window follows the mouse itself.
        if (windowHandle() && windowHandle()->startSystemMove()) {
            event->accept();
            return;
        }
        dragging = true;
        grabOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void DraggableDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging && (event->buttons() & Qt::LeftButton)) {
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

QPushButton* MakeButton(QWidget* parent, int id, BitmapId bitmap, const QRect& geometry, char accessKey)
{
    QString text = QString::fromUtf8(FindBitmap(bitmap).text);
    if (accessKey != 0) {
        text += QStringLiteral("(&%1)").arg(QChar(accessKey));
    }
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

QPushButton* FindButton(const QWidget* parent, int id)
{
    return parent->findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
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
    // The text goes, its access key (the letter after "&") stays.
    const QKeySequence accessKey = QKeySequence::mnemonic(button->text());
    button->setAccessibleName(button->text());
    button->setText(QString());
    button->setShortcut(accessKey);
    button->setIcon(QIcon(bitmap));
    // The bitmap is drawn as large as the button allows, keeping its proportions.
    button->setIconSize(button->size() - QSize(4, 4));
}

} // namespace softkey
