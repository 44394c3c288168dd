// The look every picture of the window shares: its colours and its lettering.
#pragma once

#include "app/Artwork.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace softkey::art {

// The sky blue of every button and header; the light variant is the list's colour, so
// the pictures that sit next to the list blend into it.
constexpr QColor SKY(96, 202, 254);
constexpr QColor LIGHT_SKY(PANEL_RGB.red, PANEL_RGB.green, PANEL_RGB.blue);
constexpr QColor LETTERING(64, 64, 64);
constexpr QColor BAND_TOP(14, 44, 104);
constexpr QColor BAND_BOTTOM(26, 84, 168);
constexpr QColor WHITE(255, 255, 255);

// The Japanese face the window also asks for, chosen once before any drawing.
extern QString g_family;
QString PickFamily();

QFont Lettering(int pixelSize, bool bold = false);
// The largest size up to maxPixels at which the text fits the width, but never below
// a size that would be unreadable anyway.
int FittingSize(const QString& text, double width, int maxPixels, bool bold = false);
// Centres on the ink box rather than the line box; text wider than the box is squeezed.
void DrawCentred(QPainter& p, const QRectF& box, const QString& text, int pixelSize, const QColor& colour,
                 bool bold = false);
// Shrinks the text to the box down to minPixels, then squeezes it.
void DrawFitted(QPainter& p, const QRectF& box, const QString& text, int maxPixels, const QColor& colour,
                bool bold = false, int minPixels = 7);
QPainter& Prepare(QPainter& p);

} // namespace softkey::art
