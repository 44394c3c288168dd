// The pictures on the window's controls and its icon.
#include "Controls.h"

#include "ArtworkStyle.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace softkey::art {

namespace {

// A raised plate on the sky-blue ground: the plate keeps the ground colour in its middle
// so the window's frame around the bitmap joins it, and only the rims say "button".
void DrawPlate(QPainter& p, const QRectF& area, const QColor& ground)
{
    p.fillRect(area, ground);
    const QRectF plate = area.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient shade(plate.topLeft(), plate.bottomLeft());
    shade.setColorAt(0.0, ground.lighter(116));
    shade.setColorAt(0.45, ground);
    shade.setColorAt(1.0, ground.darker(108));
    QPainterPath shape;
    shape.addRoundedRect(plate, 4, 4);
    p.fillPath(shape, shade);
    p.setPen(QPen(ground.darker(140), 1));
    p.drawPath(shape);
    // The rims: light along the top, shadow along the bottom, inside the outline.
    p.setPen(QPen(ground.lighter(135), 1));
    p.drawLine(QPointF(plate.left() + 3, plate.top() + 1.5), QPointF(plate.right() - 3, plate.top() + 1.5));
    p.setPen(QPen(ground.darker(118), 1));
    p.drawLine(QPointF(plate.left() + 3, plate.bottom() - 1.5), QPointF(plate.right() - 3, plate.bottom() - 1.5));
}

} // namespace

QImage MakeButton(int width, int height, const QString& text)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    Prepare(p);
    DrawPlate(p, QRectF(0, 0, width, height), SKY);
    DrawFitted(p, QRectF(4, 0, width - 8, height), text, 15, LETTERING);
    return image;
}

namespace {

// The swipe: one curve from lower left to upper right, bowing down like a flick of the
// wrist. The pen lands heavy and lifts light, so the broad end says where it started.
QPainterPath SwipeShape(const QRectF& box, bool startsAtLower)
{
    const QPointF p0(box.left() + 0.14 * box.width(), box.top() + 0.84 * box.height());
    const QPointF c(box.left() + 0.64 * box.width(), box.top() + 0.86 * box.height());
    const QPointF p2(box.left() + 0.88 * box.width(), box.top() + 0.14 * box.height());
    const double size = std::min(box.width(), box.height());
    const double broad = 0.26 * size;
    const double thin = 0.05 * size;
    constexpr int STEPS = 32;

    std::vector<QPointF> leftSide;
    std::vector<QPointF> rightSide;
    for (int i = 0; i <= STEPS; ++i) {
        const double t = static_cast<double>(i) / STEPS;
        const QPointF point = (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * c + t * t * p2;
        const QPointF tangent = 2 * (1 - t) * (c - p0) + 2 * t * (p2 - c);
        const double length = std::hypot(tangent.x(), tangent.y());
        const QPointF normal(-tangent.y() / length, tangent.x() / length);
        const double fromBroad = startsAtLower ? t : 1 - t;
        const double half = (thin + (broad - thin) * std::pow(1 - fromBroad, 0.9)) / 2;
        leftSide.push_back(point + half * normal);
        rightSide.push_back(point - half * normal);
    }
    QPolygonF outline;
    for (const QPointF& point : leftSide) {
        outline << point;
    }
    for (auto it = rightSide.rbegin(); it != rightSide.rend(); ++it) {
        outline << *it;
    }
    QPainterPath body;
    body.addPolygon(outline);
    body.closeSubpath();
    QPainterPath cap;
    cap.addEllipse(startsAtLower ? p0 : p2, broad / 2, broad / 2);
    return body.united(cap);
}

} // namespace

namespace {

void DrawMark(QPainter& p, const QRectF& box, Mark mark, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    if (mark == Mark::Tap) {
        // A dab: the short, slightly slanted blot a pen leaves when it only touches.
        const double size = std::min(box.width(), box.height());
        p.save();
        p.translate(box.center());
        p.rotate(-30);
        p.drawEllipse(QPointF(0, 0), 0.24 * size, 0.15 * size);
        p.restore();
    } else {
        p.drawPath(SwipeShape(box, mark == Mark::Rising));
    }
    p.setBrush(Qt::NoBrush);
}

} // namespace

QImage MakeMarkPicture(int width, int height, Mark mark)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(LIGHT_SKY);
    QPainter p(&image);
    Prepare(p);
    const double size = std::min(width, height) - 4.0;
    const QRectF box((width - size) / 2, (height - size) / 2, size, size);
    DrawMark(p, box, mark, LETTERING);
    return image;
}

// The column headers of the key list: the input mode on the left, the gesture on the
// right with its name in small print, so each of the nine columns reads on its own.
QImage MakeHeader(int width, int height, const QString& mode, Mark mark, const QString& caption)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    Prepare(p);
    DrawPlate(p, QRectF(0, 0, width, height), SKY);
    const double split = 35;
    DrawFitted(p, QRectF(3, 0, split - 4, height), mode, 14, LETTERING);
    p.setPen(QPen(SKY.darker(125), 1));
    p.drawLine(QPointF(split + 0.5, 6), QPointF(split + 0.5, height - 6));
    const double right = width - 2.0;
    const double markSize = 16;
    const QRectF markBox(split + (right - split - markSize) / 2 + 0.5, 2.5, markSize, markSize);
    DrawMark(p, markBox, mark, LETTERING);
    DrawFitted(p, QRectF(split + 1, 18.5, right - split - 1, 11), caption, 9, LETTERING);
    return image;
}

QImage MakeModeLabel(int width, int height, const QString& text)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(LIGHT_SKY);
    QPainter p(&image);
    Prepare(p);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 5, 5);
    p.setPen(QPen(SKY, 1));
    p.drawPath(frame);
    // A small sky-blue lamp at the left: the label says which mode is lit.
    p.setPen(Qt::NoPen);
    p.setBrush(SKY);
    p.drawEllipse(QPointF(12, height / 2.0), 4, 4);
    p.setBrush(Qt::NoBrush);
    DrawFitted(p, QRectF(20, 0, width - 28, height), text, 14, LETTERING);
    return image;
}

// ---------------------------------------------------------------- icon

namespace {

// The icon's rounded tile of sky blue, shaded top to bottom, side units square.
void DrawIconTile(QPainter& p, double side, double radius)
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), radius, radius);
    QLinearGradient ground(QPointF(0, 0), QPointF(0, side));
    ground.setColorAt(0, SKY.lighter(112));
    ground.setColorAt(1, SKY.darker(112));
    p.fillPath(tile, ground);
    p.setPen(QPen(SKY.darker(170), 1));
    p.drawPath(tile);
}

} // namespace

// A pen resting on a small key grid: typing on a sheet with a pen is the whole idea.
// Drawn on a 32-unit square and scaled for the band's emblem.
void DrawIcon(QPainter& p, double size)
{
    p.save();
    p.scale(size / 32.0, size / 32.0);
    DrawIconTile(p, 32, 6);

    p.setPen(Qt::NoPen);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            p.setBrush(row == 0 && column == 0 ? LIGHT_SKY : WHITE);
            p.drawRoundedRect(QRectF(4 + column * 8.5, 12 + row * 8.5, 7, 7), 1.5, 1.5);
        }
    }

    // The pen lies from the upper right down to its tip on the first key.
    p.translate(QPointF(7.5, 15.5));
    p.rotate(-45);
    const double cone = 5.5;
    const double body = 13.5;
    const double half = 2.7;
    QPolygonF wood;
    wood << QPointF(0, 0) << QPointF(cone, -half) << QPointF(cone, half);
    p.setBrush(QColor(250, 222, 170));
    p.drawPolygon(wood);
    QPolygonF lead;
    lead << QPointF(0, 0) << QPointF(2, -half * 2 / cone) << QPointF(2, half * 2 / cone);
    p.setBrush(LETTERING);
    p.drawPolygon(lead);
    p.setBrush(BAND_BOTTOM);
    p.drawRect(QRectF(cone, -half, body, 2 * half));
    p.setBrush(BAND_TOP);
    p.drawRect(QRectF(cone + body - 3, -half, 3, 2 * half));
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRect(QRectF(cone, -half, body - 3, half * 0.6));
    p.restore();
}

namespace {

// At 16 pixels the scaled drawing turns to mush, so the small icon is laid out on
// whole pixels: two keys by two and a short, thick pen.
void DrawSmallIcon(QPainter& p)
{
    DrawIconTile(p, 16, 3);
    p.setPen(Qt::NoPen);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(3, 6, 5, 4), LIGHT_SKY);
    p.fillRect(QRect(9, 6, 5, 4), WHITE);
    p.fillRect(QRect(3, 11, 5, 4), WHITE);
    p.fillRect(QRect(9, 11, 5, 4), WHITE);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(BAND_BOTTOM, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(7.5, 5.5), QPointF(13, 0));
    QPolygonF tip;
    tip << QPointF(4.6, 8.4) << QPointF(6.4, 4.4) << QPointF(8.6, 6.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 222, 170));
    p.drawPolygon(tip);
    p.setBrush(LETTERING);
    p.drawEllipse(QPointF(5.2, 7.8), 0.9, 0.9);
}

} // namespace

QImage MakeIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    Prepare(p);
    if (size < 24) {
        DrawSmallIcon(p);
    } else {
        DrawIcon(p, size);
    }
    return image;
}

} // namespace softkey::art
