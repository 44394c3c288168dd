// Where the conversion puts each page: the person's answer to a save dialog, or a folder
// and a rule for the pages already in it.
#pragma once

#include "platform/AtomicFile.h"

#include <optional>
#include <string>

namespace softkey {

// Where a page goes, as the user chose it.
struct SaveTarget {
    std::string path;                      // the full path
    ExistingFile existing = KEEP_EXISTING; // REPLACE_EXISTING when the user agreed to replace a file there

    bool operator==(const SaveTarget&) const = default;
};

class IPageDestination {
public:
    virtual ~IPageDestination() = default;

    // Where the page for an ink file goes, proposed as baseName. Nothing when the user
    // cancelled, or when no place could be found (after telling the user why).
    virtual std::optional<SaveTarget> ChoosePage(const std::string& baseName) = 0;
    // Tells the user that the page at path was not written because a file of that name is
    // there and was not to be replaced.
    virtual void ShowNameTaken(const std::string& path) = 0;
};

} // namespace softkey
