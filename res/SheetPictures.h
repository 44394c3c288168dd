// The window backgrounds: the keyboard sheet of a layout on its paper, under the band.
#pragma once

#include "keyboard/KeyLayout.h"

#include <QImage>

namespace softkey::art {

// The main window's background (MAIN_SKIN); the key edit dialog shows it too.
QImage MakeMainSkin(const CKeyLayout& layout);
// The settings dialog's background (SETUP_SKIN).
QImage MakeSetupSkin(const CKeyLayout& layout);

} // namespace softkey::art
