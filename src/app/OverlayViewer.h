// A window that shows what the converter read from one ink file: its overlay, which the
// user can zoom and scroll. Nothing is written to disk.
#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QScrollArea;

namespace softkey {

class COverlayViewer : public QDialog {
    Q_OBJECT
public:
    COverlayViewer(const QImage& overlay, const QString& title, QWidget* parent = nullptr);

    // Zooms by steps of a quarter, between a tenth and four times; 1 is the picture's pixels.
    void SetZoom(double zoom);
    double Zoom() const { return zoom; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Ctrl and the wheel over the picture zoom instead of scrolling.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage image;
    QLabel* picture;
    QScrollArea* scroller;
    double zoom = 1.0;
};

} // namespace softkey
