// The corners of the notepad's writing area.
#include "ink/Notepad.h"

#include "ink/InkRecordParser.h"

namespace softkey {

Point NotepadCorner(bool highest)
{
    const int v = highest ? DEVICE_MAX : 0;
    const InkPoint p = MakeInkPoint(INK_PEN_DOWN, v, v);
    return {p.x, p.y};
}

} // namespace softkey
