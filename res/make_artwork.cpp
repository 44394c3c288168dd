// softkey-make-artwork: draws the window's bitmaps, backgrounds and icon.
//
// Usage: softkey-make-artwork REPO_ROOT
//
// Writes res/bitmaps/NNN.bmp, res/icon-32.png, res/icon-16.png, data/skin.bmp and
// data/skinsetup.bmp under REPO_ROOT. The two backgrounds picture
// the keyboard sheet of data/softKB.skb, read by the core's own loader, so regenerate
// after changing the default sheet. The outputs are committed; nothing runs this at
// build time. Every drawing is fixed (no clock, no randomness), so a rerun on one
// machine gives the same bytes; another machine's font rasteriser may move a few
// grey levels, which is why the committed files, not this program, are the release.
#include "keyboard/KeyLayout.h"
#include "platform/ShiftJis.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace softkey {
namespace {

namespace fs = std::filesystem;

// The sky blue of every button and header; the light variant is the list's colour, so
// the pictures that sit next to the list blend into it.
constexpr QColor SKY(96, 202, 254);
constexpr QColor LIGHT_SKY(173, 230, 255);
constexpr QColor LETTERING(64, 64, 64);
constexpr QColor BAND_TOP(14, 44, 104);
constexpr QColor BAND_BOTTOM(26, 84, 168);
constexpr QColor WHITE(255, 255, 255);

// ---------------------------------------------------------------- output files

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
    std::printf("wrote %s\n", path.string().c_str());
}

// Written by hand rather than through QImage::save: the window loads these as plain
// 24-bit pictures, and Qt's writer picks the bit depth from the image format.
void WriteBmp24(const QImage& source, const fs::path& path)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const auto width = static_cast<uint32_t>(image.width());
    const auto height = static_cast<uint32_t>(image.height());
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * height;
    constexpr uint32_t HEADER_BYTES = 14 + 40;
    constexpr uint32_t PIXELS_PER_METRE = 2835; // 72 dpi

    std::string out;
    out.reserve(HEADER_BYTES + pixelBytes);
    auto put16 = [&out](uint32_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>((v >> 8) & 0xff));
    };
    auto put32 = [&put16](uint32_t v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    out += "BM";
    put32(HEADER_BYTES + pixelBytes);
    put32(0);
    put32(HEADER_BYTES);
    put32(40);
    put32(width);
    put32(height); // positive: rows bottom to top, as every reader expects
    put16(1);
    put16(24);
    put32(0); // no compression
    put32(pixelBytes);
    put32(PIXELS_PER_METRE);
    put32(PIXELS_PER_METRE);
    put32(0);
    put32(0);
    for (int y = image.height() - 1; y >= 0; --y) {
        const uchar* line = image.constScanLine(y);
        for (uint32_t x = 0; x < width; ++x) {
            out.push_back(static_cast<char>(line[3 * x + 2]));
            out.push_back(static_cast<char>(line[3 * x + 1]));
            out.push_back(static_cast<char>(line[3 * x]));
        }
        out.append(rowBytes - 3 * width, '\0');
    }
    WriteBytes(path, out);
}

void WritePng(const QImage& image, const fs::path& path)
{
    fs::create_directories(path.parent_path());
    if (!image.save(QString::fromStdString(path.string()), "PNG")) {
        throw std::runtime_error("cannot write " + path.string());
    }
    std::printf("wrote %s\n", path.string().c_str());
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------- lettering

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

QFont Lettering(int pixelSize, bool bold = false)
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
int FittingSize(const QString& text, double width, int maxPixels, bool bold = false)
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
void DrawCentred(QPainter& p, const QRectF& box, const QString& text, int pixelSize, const QColor& colour,
                 bool bold = false)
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
void DrawFitted(QPainter& p, const QRectF& box, const QString& text, int maxPixels, const QColor& colour,
                bool bold = false, int minPixels = 7)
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

// ---------------------------------------------------------------- buttons and marks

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

QImage MakeButton(int width, int height, const QString& text)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    Prepare(p);
    DrawPlate(p, QRectF(0, 0, width, height), SKY);
    DrawFitted(p, QRectF(4, 0, width - 8, height), text, 15, LETTERING);
    return image;
}

enum class Mark { Tap, Rising, Falling };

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

// A pen resting on a small key grid: typing on a sheet with a pen is the whole idea.
// Drawn on a 32-unit square and scaled for the band's emblem.
void DrawIcon(QPainter& p, double size)
{
    p.save();
    p.scale(size / 32.0, size / 32.0);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
    QLinearGradient ground(QPointF(0, 0), QPointF(0, 32));
    ground.setColorAt(0, SKY.lighter(112));
    ground.setColorAt(1, SKY.darker(112));
    p.fillPath(tile, ground);
    p.setPen(QPen(SKY.darker(170), 1));
    p.drawPath(tile);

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

// At 16 pixels the scaled drawing turns to mush, so the small icon is laid out on
// whole pixels: two keys by two and a short, thick pen.
void DrawSmallIcon(QPainter& p)
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QLinearGradient ground(QPointF(0, 0), QPointF(0, 16));
    ground.setColorAt(0, SKY.lighter(112));
    ground.setColorAt(1, SKY.darker(112));
    p.fillPath(tile, ground);
    p.setPen(QPen(SKY.darker(170), 1));
    p.drawPath(tile);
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

// ---------------------------------------------------------------- the keyboard sheet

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

// The short name printed on a key: its hiragana tap output, or a word for the keys
// that act rather than type.
QString KeyLabel(const std::string& sjis, bool* control)
{
    static constexpr std::array<std::pair<std::string_view, const char*>, 6> TOKENS{{
        {"<BS>", "BS"},
        {"<BR>", "改行"},
        {"<HIRA>", "かな"},
        {"<KANA>", "カナ"},
        {"<HAN>", "半角"},
        {"<REUSE>", "再利用"},
    }};
    *control = false;
    for (const auto& [token, label] : TOKENS) {
        if (sjis == token) {
            *control = true;
            return QString::fromUtf8(label);
        }
    }
    if (sjis.size() > 2 && sjis.front() == '<' && sjis.back() == '>') {
        *control = true;
        return QString::fromStdString(sjis.substr(1, sjis.size() - 2));
    }
    const QString text = QString::fromStdString(ShiftJisToUtf8(sjis));
    if (!text.isEmpty() && text.trimmed().isEmpty()) {
        *control = true;
        return QString::fromUtf8("空白");
    }
    return text;
}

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
        key.label = KeyLabel(entry.outputs[0], &key.control);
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
            DrawFitted(p, face.adjusted(1, 0, -1, 0), key.label, maxPixels, key.control ? style.controlText : style.text,
                       false, maxPixels);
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
    QColor(253, 253, 250), QColor(150, 180, 205), QColor(205, 225, 240), QColor(60, 90, 140),
    QColor(255, 255, 255), QColor(214, 238, 252), QColor(120, 150, 180), LETTERING, QColor(24, 76, 150), 12,
};

// Behind the key list of the settings dialog the sheet is only a watermark.
const SheetStyle FAINT_SHEET{
    QColor(247, 251, 255), QColor(190, 215, 235), QColor(222, 236, 246), QColor(170, 195, 220),
    QColor(251, 253, 255), QColor(233, 245, 253), QColor(196, 218, 236), QColor(160, 185, 210), QColor(140, 175, 210), 15,
};

// The main window shows rows 70 to 455: the band above its file list (window y 0 to
// 80), then the margins around the list and buttons. The key-edit dialog shows rows
// 150 to 417, stretched, which is the whole sheet.
QImage MakeMainSkin(const CKeyLayout& layout)
{
    QImage image(600, 600, QImage::Format_RGB32);
    QPainter p(&image);
    Prepare(p);
    FillGround(p, image.rect());
    DrawBand(p, 600, 148, 70, QString::fromUtf8("ソフトキーボード HTML変換"),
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
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    Prepare(p);
    FillGround(p, image.rect());
    DrawBand(p, 800, 136, 70, QString::fromUtf8("キー設定"),
             QString::fromUtf8("キーを選んで「編集」を押すと、そのキーの出力を変えられます"));
    DrawPaper(p, QRectF(8, 146, 550, 318), QRectF(24, 158, 518, 120), FAINT_SHEET);
    DrawKeyboard(p, layout, QRectF(24, 290, 518, 166), FAINT_SHEET);
    return image;
}

// ---------------------------------------------------------------- the run

struct Button {
    int id;
    int width;
    int height;
    const char* text;
};

constexpr std::array<Button, 10> BUTTONS{{
    {133, 87, 34, "終了"},
    {134, 87, 34, "ヘルプ"},
    {135, 86, 34, "キー設定"},
    {136, 86, 34, "HTML変換"},
    {137, 140, 34, "リストから除く"},
    {139, 87, 34, "編集"},
    {140, 87, 34, "キャンセル"},
    {141, 87, 34, "保存・終了"},
    {143, 87, 34, "変更確定"},
    {144, 87, 34, "キャンセル"},
}};

fs::path BitmapPath(const fs::path& root, int id)
{
    return root / "res" / "bitmaps" / (std::to_string(id) + ".bmp");
}

void MakeEverything(const fs::path& root)
{
    for (const Button& button : BUTTONS) {
        WriteBmp24(MakeButton(button.width, button.height, QString::fromUtf8(button.text)), BitmapPath(root, button.id));
    }

    WriteBmp24(MakeMarkPicture(24, 24, Mark::Tap), BitmapPath(root, 146));
    WriteBmp24(MakeMarkPicture(24, 25, Mark::Rising), BitmapPath(root, 147));
    WriteBmp24(MakeMarkPicture(24, 24, Mark::Falling), BitmapPath(root, 148));

    const std::array<const char*, 3> modes{"ひら", "カナ", "半角"};
    const std::array<Mark, 3> marks{Mark::Tap, Mark::Rising, Mark::Falling};
    const std::array<const char*, 3> captions{"タップ", "下→上", "上→下"};
    const std::array<int, 3> widths{69, 69, 68};
    int id = 149;
    for (const char* mode : modes) {
        for (size_t g = 0; g < marks.size(); ++g) {
            WriteBmp24(MakeHeader(widths[g], 33, QString::fromUtf8(mode), marks[g], QString::fromUtf8(captions[g])),
                       BitmapPath(root, id++));
        }
    }

    WriteBmp24(MakeModeLabel(162, 26, QString::fromUtf8("ひらがな モード")), BitmapPath(root, 158));
    WriteBmp24(MakeModeLabel(161, 26, QString::fromUtf8("カタカナ モード")), BitmapPath(root, 159));
    WriteBmp24(MakeModeLabel(162, 26, QString::fromUtf8("半角 モード")), BitmapPath(root, 160));

    WritePng(MakeIcon(32), root / "res" / "icon-32.png");
    WritePng(MakeIcon(16), root / "res" / "icon-16.png");

    const std::string sheet = ReadBytes(root / "data" / KEY_FILE_NAME);
    auto layout = std::make_unique<CKeyLayout>();
    layout->LoadFromText(sheet, false); // the sheet as printed, before any shift
    if (layout->keyCount == 0) {
        throw std::runtime_error("no keys in " + (root / "data" / KEY_FILE_NAME).string());
    }
    WriteBmp24(MakeMainSkin(*layout), root / "data" / "skin.bmp");
    WriteBmp24(MakeSetupSkin(*layout), root / "data" / "skinsetup.bmp");
}

} // namespace
} // namespace softkey

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: softkey-make-artwork REPO_ROOT\n");
        return 2;
    }
    // No display is needed, and the offscreen platform draws the same on every run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        softkey::g_family = softkey::PickFamily();
        softkey::MakeEverything(std::filesystem::path(argv[1]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "softkey-make-artwork: %s\n", error.what());
        return 1;
    }
    return 0;
}
