// The overlay's window: it opens fitted, follows the window while it fits, keeps a zoom
// chosen, and zooms with +, - and 0 alone or with Ctrl; F and its button fit again.
#include "app/OverlayViewer.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace softkey {
namespace {

constexpr int MARGIN = 81;

// A stand-in for the overlay: a sheet of 1600 by 900 pixels at zoom 1, its margin
// fixed, and every zoom it was drawn at.
class OverlayWindow : public testing::Test {
protected:
    OverlayWindow()
        : viewer(
              [this](double zoom) {
                  drawn.push_back(zoom);
                  QImage image((QSizeF(1600, 900) * zoom).toSize() + QSize(MARGIN, MARGIN), QImage::Format_RGB32);
                  image.fill(Qt::white);
                  return image;
              },
              MARGIN, {{Qt::green, QStringLiteral("typed")}, {Qt::red, QStringLiteral("removed")}},
              QStringLiteral("x up"), QStringLiteral("overlay"))
    {
        viewer.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    }

    QSize Shown() const { return viewer.findChild<QLabel*>(QStringLiteral("overlayPicture"))->size(); }
    QSize Room() const { return viewer.findChild<QScrollArea*>()->maximumViewportSize(); }
    // Fitted: inside the view, touching it across or down.
    void ExpectFitted() const
    {
        EXPECT_TRUE(viewer.Fitting());
        EXPECT_LE(Shown().width(), Room().width());
        EXPECT_LE(Shown().height(), Room().height());
        EXPECT_TRUE(Room().width() - Shown().width() <= 1 || Room().height() - Shown().height() <= 1)
            << Shown().width() << "x" << Shown().height() << " in " << Room().width() << "x" << Room().height();
    }

    std::vector<double> drawn;
    COverlayViewer viewer;
};

TEST_F(OverlayWindow, OpensFittedWithItsLegendBesideAndFollowsTheWindow)
{
    ExpectFitted();
    EXPECT_LT(viewer.Zoom(), 1.0); // the stand-in is larger than the test screen
    const QWidget* legend = viewer.findChild<QWidget*>(QStringLiteral("overlayLegend"));
    ASSERT_NE(legend, nullptr);
    EXPECT_GE(legend->geometry().left(), viewer.findChild<QScrollArea*>()->geometry().right());
    QStringList texts;
    for (const QLabel* label : legend->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            texts << label->text();
        }
    }
    EXPECT_EQ(texts, (QStringList{"typed", "removed", "x up"}));
    // Drawn again at the zoom it shows, not stretched from another.
    EXPECT_DOUBLE_EQ(drawn.back(), viewer.Zoom());

    // Larger and smaller windows fit again, and the picture is drawn again once they rest.
    for (const QSize size : {QSize(1200, 800), QSize(500, 400)}) {
        SCOPED_TRACE(size.width());
        const double before = viewer.Zoom();
        viewer.resize(size);
        QTest::qWait(200);
        ExpectFitted();
        EXPECT_NE(viewer.Zoom(), before);
        EXPECT_DOUBLE_EQ(drawn.back(), viewer.Zoom());
    }

    // A zoom chosen stays when the window changes; the fit button fits again.
    QTest::keyClick(&viewer, Qt::Key_Plus);
    const double chosen = viewer.Zoom();
    viewer.resize(900, 700);
    QTest::qWait(200);
    EXPECT_FALSE(viewer.Fitting());
    EXPECT_DOUBLE_EQ(viewer.Zoom(), chosen);
    viewer.findChild<QPushButton*>(QStringLiteral("fitButton"))->click();
    ExpectFitted();
}

TEST_F(OverlayWindow, ZoomKeysWorkAloneWithCtrlAndOnTheKeypad)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double factor; // of the zoom before; 0 for 100 %
    } cases[] = {
        {Qt::Key_Plus, Qt::NoModifier, 1.25},
        {Qt::Key_Plus, Qt::ShiftModifier, 1.25},
        {Qt::Key_Equal, Qt::NoModifier, 1.25},
        {Qt::Key_Plus, Qt::ControlModifier, 1.25},
        {Qt::Key_Plus, Qt::KeypadModifier, 1.25},
        {Qt::Key_Minus, Qt::NoModifier, 0.8},
        {Qt::Key_Minus, Qt::ControlModifier, 0.8},
        {Qt::Key_Minus, Qt::KeypadModifier, 0.8},
        {Qt::Key_0, Qt::NoModifier, 0},
        {Qt::Key_0, Qt::ControlModifier, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        viewer.Fit();
        const double before = viewer.Zoom();
        QTest::keyClick(&viewer, c.key, c.modifiers);
        EXPECT_DOUBLE_EQ(viewer.Zoom(), c.factor == 0 ? 1.0 : before * c.factor);
        EXPECT_FALSE(viewer.Fitting());
        EXPECT_EQ(Shown(), (QSizeF(1600, 900) * viewer.Zoom()).toSize() + QSize(MARGIN, MARGIN));
    }
    QTest::keyClick(&viewer, Qt::Key_F);
    ExpectFitted();
}

} // namespace
} // namespace softkey
