// The notepad's writing area in sheet units: where its device coordinates land.
#pragma once

#include "geometry/Rect.h"

namespace softkey {

// The sheet point of the notepad's lowest (or highest) corner: device samples (0, 0)
// and (DEVICE_MAX, DEVICE_MAX).
Point NotepadCorner(bool highest);

} // namespace softkey
