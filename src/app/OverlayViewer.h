// A window that shows what the converter read from one ink file: its overlay, which the
// user can zoom and scroll, with the overlay's legend beside it. Nothing is written to disk.
#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QScrollArea;
class QTimer;

namespace softkey {

class COverlayViewer : public QDialog {
    Q_OBJECT
public:
    // A line of the legend: a colour of the overlay and what it stands for.
    struct LegendRow {
        QColor colour;
        QString text;
    };

    // The picture drawn at a zoom: lines and labels keep their pixels while the sheet
    // grows, and margin pixels of it (its border) do not grow. It may come smaller than
    // asked (a drawing has a largest size); it is then shown stretched.
    using Drawing = std::function<QImage(double zoom)>;

    // Opens as large as the picture wants and the screen allows, with the picture fitted.
    COverlayViewer(Drawing draw, int margin, const QList<LegendRow>& legend, const QString& note, const QString& title,
                   QWidget* parent = nullptr);

    // Zooms by steps of a quarter, between a tenth and four times; 1 is the picture's
    // pixels. A zoom chosen stays when the window changes size.
    void SetZoom(double zoom);
    double Zoom() const { return zoom; }

    // The whole picture in view, as large as the window allows (up to twice its pixels),
    // following the window as it changes size until a zoom is chosen.
    void Fit();
    bool Fitting() const { return fitting; }

protected:
    // +, - and 0 (alone, with Ctrl or on the keypad) zoom in, out and to 100 %; F fits.
    void keyPressEvent(QKeyEvent* event) override;
    // Ctrl and the wheel over the picture zoom instead of scrolling; the picture is fitted
    // again when the window changes size while it fits.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double FittingZoom() const;
    QSize SizeAt(double at) const;
    // Shows the picture at the zoom, drawn again now or, while the window is being
    // resized, once it rests.
    void Show(double wanted, bool drawNow);
    void Redraw();

    Drawing draw;
    int margin;
    QSize sheet; // pixels of the part that grows, at zoom 1
    double drawnZoom = 0;
    QLabel* picture;
    QScrollArea* scroller;
    QTimer* redraw;
    double zoom = 1.0;
    bool fitting = true;
};

} // namespace softkey
