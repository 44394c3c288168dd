// What an update of a notebook's folder is to do, decided from the files found and the
// manifest read, before anything is touched: which entries stay as they were, which only
// get a new time, which are converted, which pages go, and which files wait. Nothing here
// reads or writes a file; what the plan must know of a file it asks a probe.
#pragma once

#include "notebook/Manifest.h"
#include "notebook/NotebookFiles.h"

#include <string>
#include <system_error>
#include <vector>

namespace softkey {

// What the plan asks of the files: the update answers from the disk, tests from a table.
class IUpdateProbe {
public:
    virtual ~IUpdateProbe() = default;
    // What the file at relative is, and for an ink file, when withHash, its content's hash
    // (else the conversion hashes what it reads).
    virtual InkFileIdentity Identify(const std::string& relative, bool withHash) = 0;
    // Whether an interrupted update changed a file of entry, so that its files are not
    // those the manifest recorded.
    virtual bool Disturbed(const ManifestEntry& entry) = 0;
    // Whether a new or changed file may be converted now (not while it is still written).
    virtual bool Settled(const FolderFile& file) = 0;
};

// A file the plan found wanting, to be told and listed as not converted.
struct PlanNotice {
    enum Kind {
        NAME_REFUSED, // a name no record can hold
        OPEN_FAILED,  // the file could not be looked at or opened: error, or reason
        NOT_INK,      // named as an ink file, but none
    };
    Kind kind;
    std::string ink;
    std::error_code error;
    std::string reason;
};

// An entry to convert: its place among the plan's entries and its record before (null
// for a new file).
struct PlannedConversion {
    size_t entry;
    const ManifestEntry* was;
};

// An entry of the old manifest whose page and pictures go; inkThere when its ink file is
// still there (no longer an ink file, or unreadable), so it is not told as removed.
struct PlannedRemoval {
    const ManifestEntry* entry;
    bool inkThere;
};

struct UpdatePlan {
    // The new manifest's entries in the files' order: those kept are moved from the old
    // manifest; those to convert are FAILED until their pages are written.
    std::vector<ManifestEntry> entries;
    std::vector<PlannedConversion> convert;
    std::vector<PlannedRemoval> remove;
    std::vector<PlanNotice> notices;
    size_t taken = 0;   // old entries kept as they were
    size_t waiting = 0; // changed files left for a later update
};

struct PlanRules {
    bool again = false;       // the layout or an option changed: everything is converted
    bool headersOnly = false; // the same content with a new time only needs a new header
};

// Plans the update of files (sorted by relative path) against old (sorted by ink file; the
// entries kept are moved out of it, the others stay for the plan to point at).
UpdatePlan PlanUpdate(const std::vector<FolderFile>& files, std::vector<ManifestEntry>& old, const PlanRules& rules,
                      IUpdateProbe& probe);

} // namespace softkey
