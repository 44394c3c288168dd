// The window of an overlay: a scrolled picture with zoom keys, Ctrl and the wheel, and
// buttons for both.
#include "app/OverlayViewer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace softkey {

namespace {
constexpr double ZOOM_STEP = 1.25;
constexpr double MIN_ZOOM = 0.1;
constexpr double MAX_ZOOM = 4.0;
} // namespace

COverlayViewer::COverlayViewer(const QImage& overlay, const QString& title, QWidget* parent)
    : QDialog(parent), image(overlay)
{
    setWindowTitle(title);
    picture = new QLabel;
    picture->setObjectName(QStringLiteral("overlayPicture"));
    picture->setScaledContents(true);
    scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("overlayScroller"));
    scroller->setWidget(picture);
    scroller->setAlignment(Qt::AlignCenter);
    scroller->viewport()->installEventFilter(this);

    auto* smaller = new QPushButton(QStringLiteral("縮小(&-)"));
    auto* larger = new QPushButton(QStringLiteral("拡大(&+)"));
    auto* actual = new QPushButton(QStringLiteral("100%(&0)"));
    auto* close = new QPushButton(QStringLiteral("閉じる"));
    smaller->setObjectName(QStringLiteral("zoomOutButton"));
    larger->setObjectName(QStringLiteral("zoomInButton"));
    actual->setObjectName(QStringLiteral("actualSizeButton"));
    close->setObjectName(QStringLiteral("closeButton"));
    smaller->setToolTip(QStringLiteral("縮小 (Ctrl+-、Ctrl+ホイール)"));
    larger->setToolTip(QStringLiteral("拡大 (Ctrl++、Ctrl+ホイール)"));
    close->setToolTip(QStringLiteral("閉じる (Esc)"));
    connect(smaller, &QPushButton::clicked, this, [this] { SetZoom(zoom / ZOOM_STEP); });
    connect(larger, &QPushButton::clicked, this, [this] { SetZoom(zoom * ZOOM_STEP); });
    connect(actual, &QPushButton::clicked, this, [this] { SetZoom(1.0); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(smaller);
    buttons->addWidget(larger);
    buttons->addWidget(actual);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroller);
    layout->addLayout(buttons);

    // The whole page in view at first, as far as the screen allows.
    resize(900, 760);
    const double fit = std::min(860.0 / std::max(image.width(), 1), 660.0 / std::max(image.height(), 1));
    SetZoom(std::min(1.0, fit));
}

void COverlayViewer::SetZoom(double wanted)
{
    zoom = std::clamp(wanted, MIN_ZOOM, MAX_ZOOM);
    picture->setPixmap(QPixmap::fromImage(image));
    picture->resize(image.size() * zoom);
}

void COverlayViewer::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) {
            SetZoom(zoom * ZOOM_STEP);
            return;
        }
        if (event->key() == Qt::Key_Minus) {
            SetZoom(zoom / ZOOM_STEP);
            return;
        }
        if (event->key() == Qt::Key_0) {
            SetZoom(1.0);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

bool COverlayViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            SetZoom(wheel->angleDelta().y() > 0 ? zoom * ZOOM_STEP : zoom / ZOOM_STEP);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace softkey
