// The window of an overlay: a scrolled picture with zoom keys, Ctrl and the wheel, and
// buttons for both, and the legend in a column of its own.
#include "app/OverlayViewer.h"

#include "platform/Texts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace softkey {

namespace {
// Each step multiplies or divides by 1.25, e.g. 1, 1.25, 1.5625 in and 0.8, 0.64 out.
constexpr double ZOOM_STEP = 1.25;
constexpr double MIN_ZOOM = 0.1;
constexpr double MAX_ZOOM = 4.0;
// A small page fitted to a large window is not blown up past this: its lines would
// blur more than they gain.
constexpr double MAX_FIT = 2.0;
constexpr int SWATCH = 12;       // pixels a side of a legend colour
constexpr int REDRAW_DELAY = 80; // milliseconds a resized window rests before its picture is drawn again

// The layouts take ownership of the rows' widgets; the stretch at the end keeps the rows at the
// top of the column.
QWidget* LegendColumn(const QList<COverlayViewer::LegendRow>& rows, const QString& note)
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("overlayLegend"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const COverlayViewer::LegendRow& row : rows) {
        QPixmap colour(SWATCH, SWATCH);
        colour.fill(row.colour);
        auto* swatch = new QLabel;
        swatch->setPixmap(colour);
        auto* line = new QHBoxLayout;
        line->addWidget(swatch);
        line->addWidget(new QLabel(row.text), 1);
        layout->addLayout(line);
    }
    if (!note.isEmpty()) {
        layout->addSpacing(SWATCH);
        layout->addWidget(new QLabel(note));
    }
    layout->addStretch();
    return column;
}
} // namespace

COverlayViewer::COverlayViewer(Drawing drawing, int border, const QList<LegendRow>& legend, const QString& note,
                               const QString& title, QWidget* parent)
    : QDialog(parent), draw(std::move(drawing)), margin(border)
{
    setWindowTitle(title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    picture = new QLabel;
    picture->setObjectName(QStringLiteral("overlayPicture"));
    // Lets the label stretch the last pixmap to a new size until Redraw gives it one drawn at that
    // zoom.
    picture->setScaledContents(true);
    const QImage first = draw(1.0);
    picture->setPixmap(QPixmap::fromImage(first));
    drawnZoom = 1.0;
    // E.g. a first picture of 820×620 with margin 20 gives a sheet of 800×600; the 1×1 floor keeps
    // FittingZoom from dividing by zero.
    sheet = (first.size() - QSize(margin, margin)).expandedTo(QSize(1, 1));
    // Each resize while fitting restarts this single shot, so drawing waits until resizing rests
    // for REDRAW_DELAY.
    redraw = new QTimer(this);
    redraw->setSingleShot(true);
    redraw->setInterval(REDRAW_DELAY);
    connect(redraw, &QTimer::timeout, this, &COverlayViewer::Redraw);
    scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("overlayScroller"));
    scroller->setWidget(picture);
    scroller->setAlignment(Qt::AlignCenter);
    // Resizes reach the scroll area itself, but wheel events reach its viewport, so both are
    // watched.
    scroller->installEventFilter(this);
    scroller->viewport()->installEventFilter(this);

    auto* smaller = new QPushButton(QString::fromUtf8(texts::OVERLAY_ZOOM_OUT));
    auto* larger = new QPushButton(QString::fromUtf8(texts::OVERLAY_ZOOM_IN));
    auto* actual = new QPushButton(QString::fromUtf8(texts::OVERLAY_ACTUAL_SIZE));
    auto* whole = new QPushButton(QString::fromUtf8(texts::OVERLAY_FIT));
    auto* close = new QPushButton(QString::fromUtf8(texts::OVERLAY_CLOSE));
    smaller->setObjectName(QStringLiteral("zoomOutButton"));
    larger->setObjectName(QStringLiteral("zoomInButton"));
    actual->setObjectName(QStringLiteral("actualSizeButton"));
    whole->setObjectName(QStringLiteral("fitButton"));
    close->setObjectName(QStringLiteral("closeButton"));
    smaller->setToolTip(QString::fromUtf8(texts::OVERLAY_ZOOM_OUT_TIP));
    larger->setToolTip(QString::fromUtf8(texts::OVERLAY_ZOOM_IN_TIP));
    actual->setToolTip(QString::fromUtf8(texts::OVERLAY_ACTUAL_SIZE_TIP));
    whole->setToolTip(QString::fromUtf8(texts::OVERLAY_FIT_TIP));
    close->setToolTip(QString::fromUtf8(texts::OVERLAY_CLOSE_TIP));
    // The close button keeps its auto-default, so Return closes the window rather than pressing a
    // zoom button.
    for (QPushButton* button : {smaller, larger, actual, whole}) {
        button->setAutoDefault(false);
    }
    connect(smaller, &QPushButton::clicked, this, [this] { SetZoom(zoom / ZOOM_STEP); });
    connect(larger, &QPushButton::clicked, this, [this] { SetZoom(zoom * ZOOM_STEP); });
    connect(actual, &QPushButton::clicked, this, [this] { SetZoom(1.0); });
    connect(whole, &QPushButton::clicked, this, &COverlayViewer::Fit);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(smaller);
    buttons->addWidget(larger);
    buttons->addWidget(actual);
    buttons->addWidget(whole);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* view = new QHBoxLayout;
    view->addWidget(scroller, 1);
    view->addWidget(LegendColumn(legend, note));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(view, 1);
    layout->addLayout(buttons);

    // As large as the picture at its pixels, as far as most of the screen allows.
    const QSize chrome = layout->sizeHint() - scroller->sizeHint();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Falls back to 1024×768 when no screen is known.
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize frame = 2 * QSize(scroller->frameWidth(), scroller->frameWidth());
    const QSize wanted = first.size() + frame + chrome.expandedTo(QSize(0, 0));
    // Capped at 90% of the screen, but never below the layout's minimum or 480×360.
    resize(wanted.boundedTo(room.size() * 0.9).expandedTo(minimumSizeHint()).expandedTo(QSize(480, 360)));
    // Laid out now, so that the picture is drawn once at the size it opens at.
    layout->activate();
    Fit();
}

// The sheet scales and the margin does not: with a sheet of 800×600, a margin of 20 and a zoom of
// 0.5, this gives 420×320.
QSize COverlayViewer::SizeAt(double at) const
{
    return (QSizeF(sheet) * at).toSize().expandedTo(QSize(1, 1)) + QSize(margin, margin);
}

double COverlayViewer::FittingZoom() const
{
    // The viewport without scroll bars, less the margin that does not grow.
    const QSize room = scroller->maximumViewportSize() - QSize(margin, margin);
    const double across = static_cast<double>(room.width()) / sheet.width();
    const double down = static_cast<double>(room.height()) / sheet.height();
    // E.g. room 1000×500 for a sheet of 800×600: across 1.25, down about 0.83, so about 0.83; a
    // tiny sheet in a big window stops at MAX_FIT.
    return std::min({across, down, MAX_FIT});
}

void COverlayViewer::Fit()
{
    fitting = true;
    Show(FittingZoom(), true);
}

void COverlayViewer::SetZoom(double wanted)
{
    fitting = false;
    Show(wanted, true);
}

void COverlayViewer::Show(double wanted, bool drawNow)
{
    // The point in the middle of the view stays there.
    QScrollBar* across = scroller->horizontalScrollBar();
    QScrollBar* down = scroller->verticalScrollBar();
    const QSize view = scroller->viewport()->size();
    // The view's middle as a fraction of the picture, taken before resizing; the max keeps a
    // zero-sized label from dividing by zero.
    const double middleX = (across->value() + view.width() / 2.0) / std::max(picture->width(), 1);
    const double middleY = (down->value() + view.height() / 2.0) / std::max(picture->height(), 1);
    // A fitting zoom below a tenth is clamped too, so the whole picture may then not fit.
    zoom = std::clamp(wanted, MIN_ZOOM, MAX_ZOOM);
    // Until it is drawn again, the picture drawn last stretches to the new size.
    picture->resize(SizeAt(zoom));
    if (drawNow) {
        Redraw();
    } else {
        redraw->start();
    }
    // Puts the same fraction back at the middle, e.g. 0.5 of a picture 2000 wide in a view 800
    // wide scrolls to 600.
    across->setValue(static_cast<int>(middleX * picture->width() - view.width() / 2.0));
    down->setValue(static_cast<int>(middleY * picture->height() - view.height() / 2.0));
}

void COverlayViewer::Redraw()
{
    // Stops a pending timed draw so one already done now is not repeated; an unchanged zoom, e.g.
    // fitting again to the same size, draws nothing.
    redraw->stop();
    if (zoom != drawnZoom) {
        picture->setPixmap(QPixmap::fromImage(draw(zoom)));
        drawnZoom = zoom;
    }
}

void COverlayViewer::keyPressEvent(QKeyEvent* event)
{
    // The shift of a + typed as Shift and =, and the keypad, make no difference; Alt
    // is left to the buttons' letters.
    const Qt::KeyboardModifiers held =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::ControlModifier);
    if (held == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            SetZoom(zoom * ZOOM_STEP);
            return;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            SetZoom(zoom / ZOOM_STEP);
            return;
        case Qt::Key_0:
            SetZoom(1.0);
            return;
        case Qt::Key_F:
            Fit();
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

bool COverlayViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroller && event->type() == QEvent::Resize && fitting) {
        // Fits again while the user resizes, drawing only once the window rests.
        Show(FittingZoom(), false);
    }
    if (watched == scroller->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Only Ctrl and the wheel are taken; the plain wheel still scrolls. A delta of zero
        // upward, as from a sideways wheel, zooms out.
        if (wheel->modifiers() & Qt::ControlModifier) {
            SetZoom(wheel->angleDelta().y() > 0 ? zoom * ZOOM_STEP : zoom / ZOOM_STEP);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace softkey
