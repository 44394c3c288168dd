// A dialog without a title bar that the user moves by dragging its body, and the
// controls the three windows share: picture buttons and light-blue panels.
#pragma once

#include "app/Artwork.h"

#include <QColor>
#include <QDialog>
#include <QPoint>
#include <QString>

class QPushButton;

namespace softkey {

class DraggableDialog : public QDialog {
public:
    explicit DraggableDialog(QWidget* parent, Qt::WindowFlags flags);

    // Places a window that nobody placed before it shows (InitialPosition).
    void setVisible(bool visible) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragging = false;
    bool systemMoveTried = false;
    QPoint grabOffset; // where the body was grabbed, relative to the window's corner
};

// False where the window system does not let a program place its windows (Wayland).
bool CanPlaceWindows();
// Where a window of that size first shows: centred over the window its parent belongs
// to, or on the screen when it has none, and kept on the screen.
QPoint InitialPosition(const QWidget* window, const QSize& size);

// The light blue of the lists and the key edit panels.
inline const QColor PANEL_COLOUR(PANEL_RGB.red, PANEL_RGB.green, PANEL_RGB.blue);
// The ring a button made by MakeButton shows while it has the keyboard focus: amber,
// which neither the blue pictures nor the blue ground around them hold.
inline const QColor FOCUS_RING_COLOUR(230, 120, 0);
constexpr int FOCUS_RING_WIDTH = 2;

// "HTML変換 (Alt+C)" for "HTML変換(&C)": a button's text without the marker, and its
// access key.
QString AccessKeyToolTip(const QString& text);

// A push button of that object name at geometry, which the default Enter does not press,
// with a clear focus ring (FOCUS_RING_COLOUR).
// Its text is the words of its bitmap, with accessKey (when not 0) as its access key;
// its tooltip names the access key.
QPushButton* MakeButton(QWidget* parent, const QString& name, BitmapId bitmap, const QRect& geometry,
                        char accessKey = 0);
// The button of that object name among parent's children; null when there is none.
QPushButton* FindButton(const QWidget* parent, const QString& name);
// Paints a widget's ground and input area (a list's rows, a label's background) in PANEL_COLOUR.
void PaintPanel(QWidget* widget);

// Makes a push button show a bitmap of the application's resources instead of its
// text; the text stays as the button's accessible name.
void SetButtonBitmap(QPushButton* button, BitmapId bitmap);

} // namespace softkey
