// The reader of one ink file of the notepad.
#pragma once

#include "ink/InkPoint.h"
#include "platform/ContentHash.h"
#include "platform/Messages.h"

#include <string>
#include <vector>

namespace softkey {

// Made for one file, given its path, parsed once and destroyed. The points belong
// to the reader; a user copies them before the reader goes.
class CInkFile {
public:
    void SetPath(const std::string& inkPath) { path = inkPath; }

    // True when the file was read (even without strokes), after a warning when it
    // holds more than MAX_INK_POINTS samples; false, after telling the user why, when
    // it cannot be opened or does not start with a whole header that opens with the
    // magic.
    bool DoParse(IMessages& messages);
    // The same, adding every byte read to hash (the notebook knows a file by its content).
    bool DoParse(IMessages& messages, ContentHash* hash);

    const InkPoint* GetPoints() const { return points.data(); }
    int GetPointCount() const { return pointCount; }

    // The file title up to its first "."; empty when the title starts with one.
    std::string GetBaseName() const;

private:
    std::string path;
    std::string title;
    std::vector<InkPoint> points;
    int pointCount = 0;
};

} // namespace softkey
