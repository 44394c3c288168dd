// A dialog without a title bar that the user moves by dragging its body.
#pragma once

#include <QDialog>
#include <QPoint>

class QPushButton;

namespace softkey {

class DraggableDialog : public QDialog {
public:
    explicit DraggableDialog(QWidget* parent, Qt::WindowFlags flags);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragging = false;
    QPoint grabOffset; // where the body was grabbed, relative to the window's corner
};

// Makes a push button show a bitmap of the application's resources instead of its
// text; the text stays as the button's accessible name.
void SetButtonBitmap(QPushButton* button, int bitmapId);

} // namespace softkey
