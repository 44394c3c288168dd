// Pictures of the windows: the keyboard sheet backgrounds and the bitmaps of buttons
// and labels.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

class QPainter;
class QPoint;
class QSize;

namespace softkey {

// A picture loaded from a file; the kind comes from the extension. A missing or
// unreadable file gives an empty picture, which draws nothing.
class CPicture {
public:
    explicit CPicture(const QString& fileName);

    bool IsEmpty() const { return image.isNull(); }

    // Copies the picture pixel for pixel into the rectangle at topLeft of the given
    // size, left- and bottom-aligned: a shorter picture sits on the bottom edge, a
    // taller one loses its top rows, and nothing is drawn outside the rectangle.
    void Draw(QPainter& painter, const QPoint& topLeft, const QSize& size) const;

private:
    QImage image;
};

// A bitmap of the application's own resources (a BitmapId); null when it is missing.
QPixmap AppBitmap(int id);

} // namespace softkey
