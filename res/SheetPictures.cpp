// The window backgrounds: the keyboard sheet of a layout on its paper, under the band.
#include "SheetPictures.h"

#include "ArtworkStyle.h"
#include "Controls.h"
#include "keyboard/KeyLabels.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace softkey::art {
namespace {

struct SheetStyle {
    QColor paper;
    QColor paperEdge;
    QColor rule;
    QColor trace;
    QColor keyFill;
    QColor controlFill;
    QColor keyLine;
    QColor text;
    QColor controlText;
    int maxTextPixels;
};

struct SheetKey {
    QRectF box;
    QString label;
    bool control = false;
    std::array<std::string, KEY_OUTPUT_COUNT> outputs;
};

// Key boxes in picture pixels. Up the page is sheet +x and right is sheet +y, so a
// key's x range becomes its vertical extent, flipped. Neighbours in one band that do
// exactly the same thing (the space bar is three keys) are drawn as one wide key.
std::vector<SheetKey> LayOutKeys(const CKeyLayout& layout, const QRectF& target)
{
    const Rect area = layout.keyArea;
    const double spanAcross = area.bottom - area.top;
    const double spanUp = area.right - area.left;
    if (spanAcross <= 0 || spanUp <= 0) {
        throw std::runtime_error("the key sheet has no keys");
    }
    const double scale = std::min(target.width() / spanAcross, target.height() / spanUp);
    const double left = target.left() + (target.width() - spanAcross * scale) / 2;
    const double top = target.top() + (target.height() - spanUp * scale) / 2;

    std::vector<SheetKey> keys;
    for (int i = 0; i < layout.keyCount; ++i) {
        const KeyEntry& entry = layout.keys[static_cast<size_t>(i)];
        // Whole-pixel edges keep the one-pixel outlines sharp.
        const QRectF box(QPointF(std::round(left + (entry.rect.top - area.top) * scale),
                                 std::round(top + (area.right - entry.rect.right) * scale)),
                         QPointF(std::round(left + (entry.rect.bottom - area.top) * scale),
                                 std::round(top + (area.right - entry.rect.left) * scale)));
        if (!keys.empty()) {
            SheetKey& last = keys.back();
            if (last.outputs == entry.outputs && std::abs(last.box.right() - box.left()) < 0.01 &&
                std::abs(last.box.top() - box.top()) < 0.01 && std::abs(last.box.bottom() - box.bottom()) < 0.01) {
                last.box.setRight(box.right());
                continue;
            }
        }
        SheetKey key;
        key.box = box;
        key.outputs = entry.outputs;
        const std::string& tap = entry.Output(MODE_HIRAGANA, GESTURE_TAP);
        key.label = QString::fromStdString(KeyLabel(tap));
        key.control = IsControlOutput(tap);
        keys.push_back(key);
    }
    return keys;
}

void DrawKeyboard(QPainter& p, const CKeyLayout& layout, const QRectF& target, const SheetStyle& style)
{
    const std::vector<SheetKey> keys = LayOutKeys(layout, target);
    QRectF bounds;
    for (const SheetKey& key : keys) {
        bounds = bounds.united(key.box);
        const QRectF face = key.box.adjusted(1.5, 1.5, -0.5, -0.5);
        const double radius = std::min(face.width(), face.height()) * 0.14;
        p.setPen(QPen(style.keyLine, 1));
        p.setBrush(key.control ? style.controlFill : style.keyFill);
        p.drawRoundedRect(face, radius, radius);
        p.setBrush(Qt::NoBrush);
        if (!key.label.isEmpty()) {
            const int maxPixels = std::min(style.maxTextPixels, static_cast<int>(face.height() * 0.62));
            DrawFitted(p, face.adjusted(1, 0, -1, 0), key.label, maxPixels,
                       key.control ? style.controlText : style.text, false, maxPixels);
        }
    }
    // The four corner targets: tapping them re-fits the grid to where the sheet lies.
    p.setPen(QPen(style.keyLine, 1));
    const double reach = 4;
    for (const QPointF& corner : {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()}) {
        const double dx = corner.x() < bounds.center().x() ? -reach : reach;
        const double dy = corner.y() < bounds.center().y() ? -reach : reach;
        const QPointF at = corner + QPointF(dx, dy);
        p.drawEllipse(at, 2.2, 2.2);
        p.drawLine(at - QPointF(3.5, 0), at + QPointF(3.5, 0));
        p.drawLine(at - QPointF(0, 3.5), at + QPointF(0, 3.5));
    }
}

// The page the sheet lies on: ruled lines where the handwriting goes, with a scribble
// on them, so the picture says "write here, type there" without words.
void DrawPaper(QPainter& p, const QRectF& paper, const QRectF& writing, const SheetStyle& style)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 40, 90, 28));
    p.drawRoundedRect(paper.translated(2, 3), 3, 3);
    p.setBrush(style.paper);
    p.setPen(QPen(style.paperEdge, 1));
    p.drawRoundedRect(paper, 3, 3);
    p.setBrush(Qt::NoBrush);

    p.setPen(QPen(style.rule, 1));
    const double spacing = 22;
    for (double y = writing.top() + spacing; y <= writing.bottom(); y += spacing) {
        p.drawLine(QPointF(writing.left(), std::floor(y) + 0.5), QPointF(writing.right(), std::floor(y) + 0.5));
    }

    // A loop-and-wave line of handwriting along the first two rules.
    QPainterPath trace;
    const double x0 = writing.left() + 10;
    const double base = writing.top() + spacing - 4;
    trace.moveTo(x0, base);
    for (int i = 0; i < 7; ++i) {
        const double x = x0 + i * 17;
        trace.cubicTo(x + 6, base - 16, x + 14, base - 10, x + 9, base - 2);
        trace.cubicTo(x + 6, base + 2, x + 10, base + 1, x + 17, base);
    }
    const double base2 = base + spacing;
    trace.moveTo(x0, base2);
    trace.cubicTo(x0 + 20, base2 - 14, x0 + 34, base2 + 6, x0 + 56, base2 - 8);
    trace.cubicTo(x0 + 70, base2 - 16, x0 + 80, base2 + 2, x0 + 96, base2 - 4);
    p.setPen(QPen(style.trace, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(trace);
}

void FillGround(QPainter& p, const QRect& area)
{
    QLinearGradient ground(QPointF(0, area.top()), QPointF(0, area.bottom()));
    ground.setColorAt(0, QColor(228, 245, 255));
    ground.setColorAt(1, QColor(188, 229, 252));
    p.fillRect(area, ground);
}

// The brand band along the top. Only its lower part shows (the windows draw their
// backgrounds shifted up), so the lettering is centred on that part, from visibleTop.
void DrawBand(QPainter& p, int width, int bottom, int visibleTop, const QString& title, const QString& subtitle)
{
    QLinearGradient band(QPointF(0, visibleTop), QPointF(0, bottom));
    band.setColorAt(0, BAND_TOP);
    band.setColorAt(1, BAND_BOTTOM);
    p.fillRect(QRect(0, 0, width, bottom), band);
    p.fillRect(QRect(0, bottom, width, 3), SKY);

    const double middle = (visibleTop + bottom) / 2.0;
    const double emblem = 40;
    const double textLeft = 14 + emblem + 12;
    const QFont titleFont = Lettering(21, true);
    const QFont subtitleFont = Lettering(11);
    const double textRight = textLeft + std::max(QFontMetricsF(titleFont).horizontalAdvance(title),
                                                 QFontMetricsF(subtitleFont).horizontalAdvance(subtitle) + 1);

    // Faint keys marching off the right edge, clear of the lettering: the band's only
    // ornament.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    for (int row = 0; visibleTop + 9 + row * 22 + 18 <= bottom - 4; ++row) {
        for (int column = 0; column < 16; ++column) {
            const double x = std::round(textRight) + 28 + column * 24 + row * 8;
            const double y = visibleTop + 9 + row * 22;
            p.drawRoundedRect(QRectF(x, y, 20, 18), 3, 3);
        }
    }
    p.setBrush(Qt::NoBrush);

    p.save();
    p.translate(14, middle - emblem / 2);
    DrawIcon(p, emblem);
    p.restore();
    p.setFont(titleFont);
    p.setPen(WHITE);
    p.drawText(QPointF(textLeft, middle - 3), title);
    p.setFont(subtitleFont);
    p.setPen(LIGHT_SKY);
    p.drawText(QPointF(textLeft + 1, middle + 15), subtitle);
}

const SheetStyle MAIN_SHEET{
    QColor(253, 253, 250), QColor(150, 180, 205),
    QColor(205, 225, 240), QColor(60, 90, 140),
    QColor(255, 255, 255), QColor(214, 238, 252),
    QColor(120, 150, 180), LETTERING,
    QColor(24, 76, 150),   12,
};

// Behind the key list of the settings dialog the sheet is only a watermark.
const SheetStyle FAINT_SHEET{
    QColor(247, 251, 255), QColor(190, 215, 235), QColor(222, 236, 246), QColor(170, 195, 220), QColor(251, 253, 255),
    QColor(233, 245, 253), QColor(196, 218, 236), QColor(160, 185, 210), QColor(140, 175, 210), 15,
};

} // namespace

// The main window shows rows 70 to 455: the band above its file list (window y 0 to
// 80), then the margins around the list and buttons. The key-edit dialog shows rows
// 150 to 417, stretched, which is the whole sheet.
QImage MakeMainSkin(const CKeyLayout& layout)
{
    QImage image(MAIN_SKIN.width, MAIN_SKIN.height, QImage::Format_RGB32);
    QPainter p(&image);
    Prepare(p);
    FillGround(p, image.rect());
    DrawBand(p, MAIN_SKIN.width, 148, 70, QString::fromUtf8("ソフトキーボード HTML変換"),
             QString::fromUtf8("キーボード用紙の入力と手書きを HTML ページに"));
    DrawPaper(p, QRectF(6, 158, 346, 292), QRectF(20, 170, 318, 112), MAIN_SHEET);
    // Low enough that its last two bands show between the list and the buttons.
    DrawKeyboard(p, layout, QRectF(14, 302, 330, 104), MAIN_SHEET);
    return image;
}

// The settings dialog shows rows 70 to 470 and columns 0 to 566; its column headers
// start at row 139, so the band ends just above them.
QImage MakeSetupSkin(const CKeyLayout& layout)
{
    QImage image(SETUP_SKIN.width, SETUP_SKIN.height, QImage::Format_RGB32);
    QPainter p(&image);
    Prepare(p);
    FillGround(p, image.rect());
    DrawBand(p, SETUP_SKIN.width, 136, 70, QString::fromUtf8("キー設定"),
             QString::fromUtf8("キーを選んで「編集」を押すと、そのキーの出力を変えられます"));
    DrawPaper(p, QRectF(8, 146, 550, 318), QRectF(24, 158, 518, 120), FAINT_SHEET);
    DrawKeyboard(p, layout, QRectF(24, 290, 518, 166), FAINT_SHEET);
    return image;
}

} // namespace softkey::art
