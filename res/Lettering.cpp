// The lettering of the window's pictures.
#include "ArtworkStyle.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace softkey::art {

QString g_family;

// The Japanese face the window also asks for; without it Qt's
// fallback still finds some CJK face, only the look drifts.
QString PickFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"Noto Sans CJK JP", "Noto Sans JP", "IPAexGothic", "IPAGothic"}) {
        if (families.contains(QString::fromLatin1(name))) {
            return QString::fromLatin1(name);
        }
    }
    std::fprintf(stderr, "softkey-make-artwork: warning: no Japanese font found, lettering may be boxes\n");
    return QGuiApplication::font().family();
}

QFont Lettering(int pixelSize, bool bold)
{
    QFont font(g_family);
    font.setPixelSize(std::max(pixelSize, 1));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting); // small sizes keep their shapes
    return font;
}

// The largest size up to maxPixels at which the text fits the width, but never below
// a size that would be unreadable anyway.
int FittingSize(const QString& text, double width, int maxPixels, bool bold)
{
    int size = maxPixels;
    for (; size > 6; --size) {
        if (QFontMetricsF(Lettering(size, bold)).horizontalAdvance(text) <= width) {
            break;
        }
    }
    return size;
}

// Centres on the ink box rather than the line box: the CJK face's line box holds a
// deep descent, so Qt's own centring puts the letters visibly high. Text wider than
// the box is squeezed sideways, which reads better than a size too small to read.
void DrawCentred(QPainter& p, const QRectF& box, const QString& text, int pixelSize, const QColor& colour, bool bold)
{
    const QFont font = Lettering(pixelSize, bold);
    const QFontMetricsF metrics(font);
    const double advance = metrics.horizontalAdvance(text);
    const double capHeight = metrics.ascent() * 0.80;
    const double squeeze = advance > box.width() ? box.width() / advance : 1.0;
    p.save();
    p.translate(box.center().x(), box.center().y() + capHeight / 2);
    p.scale(squeeze, 1.0);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QPointF(-advance / 2, 0), text);
    p.restore();
}

// Shrinks the text to the box down to minPixels, then squeezes it.
void DrawFitted(QPainter& p, const QRectF& box, const QString& text, int maxPixels, const QColor& colour, bool bold,
                int minPixels)
{
    DrawCentred(p, box, text, std::max(FittingSize(text, box.width(), maxPixels, bold), minPixels), colour, bold);
}

QPainter& Prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    return p;
}

} // namespace softkey::art
