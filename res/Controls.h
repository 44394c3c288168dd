// The pictures on the window's controls: button plates, gesture marks, column headers
// and mode labels.
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

namespace softkey::art {

enum class Mark { Tap, Rising, Falling };

QImage MakeButton(int width, int height, const QString& text);
QImage MakeMarkPicture(int width, int height, Mark mark);
// A column header of the key list: the input mode on the left, the gesture on the right.
QImage MakeHeader(int width, int height, const QString& mode, Mark mark, const QString& caption);
QImage MakeModeLabel(int width, int height, const QString& text);
QImage MakeIcon(int size);
// The icon's drawing on a square of size units, also the emblem of the band.
void DrawIcon(QPainter& p, double size);

} // namespace softkey::art
