// Pictures of the windows.
#include "app/Picture.h"

#include <QPainter>

namespace softkey {

CPicture::CPicture(const QString& fileName) : image(fileName)
{
}

void CPicture::Draw(QPainter& painter, const QPoint& topLeft, const QSize& size) const
{
    if (image.isNull()) {
        return;
    }
    const QRect target(topLeft, size);
    // E.g. a rectangle from y 10, 100 high, ends at 109; a picture 150 high starts at −40, and the
    // clip drops its top 50 rows.
    const int top = target.bottom() + 1 - image.height();
    painter.save();
    painter.setClipRect(target);
    painter.drawImage(QPoint(target.left(), top), image);
    painter.restore();
}

QPixmap AppBitmap(int id)
{
    return QPixmap(QStringLiteral(":/bitmaps/%1.bmp").arg(id));
}

} // namespace softkey
