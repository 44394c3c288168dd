// Planning a notebook's update.
#include "notebook/UpdatePlan.h"

#include <algorithm>

namespace softkey {

UpdatePlan PlanUpdate(const std::vector<FolderFile>& files, std::vector<ManifestEntry>& old, const PlanRules& rules,
                      IUpdateProbe& probe)
{
    UpdatePlan plan;
    std::vector<bool> present(old.size(), false); // the old entries whose ink files are still there
    const auto placeOf = [&](const ManifestEntry* entry) { return static_cast<size_t>(entry - old.data()); };
    const auto converted = [](const ManifestEntry& entry) {
        return entry.state == ENTRY_CONVERTED || !entry.pictureHashes.empty();
    };
    plan.entries.reserve(files.size());
    size_t searchFrom = 0; // where the old entries not yet taken start
    for (const FolderFile& file : files) {
        if (!IsSafeRelativePath(file.relative)) {
            // A name no record can hold safely: told each time, never converted.
            if (file.error) {
                plan.notices.push_back({PlanNotice::OPEN_FAILED, file.relative, file.error, {}});
            } else if (NamedAsInkFile(file.relative) || probe.Identify(file.relative, false).kind != KIND_NOT_INK) {
                plan.notices.push_back({PlanNotice::NAME_REFUSED, file.relative, {}, {}});
            }
            continue;
        }
        // The files come in the old entries' order: each is looked for after the last found,
        // among entries not yet taken.
        const auto found =
            std::lower_bound(old.begin() + static_cast<std::ptrdiff_t>(searchFrom), old.end(), file.relative,
                             [](const ManifestEntry& entry, const std::string& ink) { return entry.ink < ink; });
        searchFrom = static_cast<size_t>(found - old.begin());
        ManifestEntry* was = found != old.end() && found->ink == file.relative ? &*found : nullptr;
        if (was != nullptr) {
            ++searchFrom;
        }
        // An entry that stays as it was moves to the new manifest whole.
        const auto keep = [&] {
            present[placeOf(was)] = true;
            plan.entries.push_back(std::move(*was));
            ++plan.taken;
        };
        if (was != nullptr && !rules.again && was->size == file.size && was->mtime == file.mtime &&
            was->state != ENTRY_FAILED && !probe.Disturbed(*was)) {
            keep();
            continue;
        }
        if (file.error) {
            // Told as the converter tells a file it cannot open, and listed as not converted.
            if (was != nullptr) {
                present[placeOf(was)] = true;
                if (converted(*was)) {
                    plan.remove.push_back({was, true});
                }
            }
            ManifestEntry entry;
            entry.ink = file.relative;
            plan.notices.push_back({PlanNotice::OPEN_FAILED, file.relative, file.error, {}});
            plan.entries.push_back(std::move(entry));
            continue;
        }
        if (!probe.Settled(file)) {
            ++plan.waiting;
            if (was != nullptr) {
                keep();
            }
            continue;
        }
        // The content's hash is asked first only where the same content would keep the page.
        const bool touchable = was != nullptr && !rules.again && rules.headersOnly && was->state == ENTRY_CONVERTED;
        const InkFileIdentity identity = probe.Identify(file.relative, touchable);
        if (identity.kind == KIND_NOT_INK && !NamedAsInkFile(file.relative)) {
            continue; // another kind of file: if it was an ink file, its page goes below
        }
        if (was != nullptr) {
            present[placeOf(was)] = true;
        }
        ManifestEntry entry;
        entry.ink = file.relative;
        entry.size = file.size;
        entry.mtime = file.mtime;
        if (identity.kind != KIND_INK) {
            if (was != nullptr && converted(*was)) {
                plan.remove.push_back({was, true});
            }
            entry.state = ENTRY_INVALID;
            if (identity.kind == KIND_NOT_INK) {
                plan.notices.push_back({PlanNotice::NOT_INK, file.relative, {}, {}});
            } else {
                plan.notices.push_back({PlanNotice::OPEN_FAILED, file.relative, {}, identity.reason});
            }
            plan.entries.push_back(std::move(entry));
            continue;
        }
        entry.inkHash = identity.hash; // when asked for; else set by the conversion
        if (touchable && was->inkHash == identity.hash && !probe.Disturbed(*was)) {
            // The same content with a new time: only the page's header changes.
            ManifestEntry touched = *was;
            touched.size = file.size;
            touched.mtime = file.mtime;
            plan.entries.push_back(std::move(touched));
            continue;
        }
        entry.state = ENTRY_FAILED; // until its page is written
        if (was != nullptr) {
            // Until then its files are those written before.
            entry.pageHash = was->pageHash;
            entry.pictureFormat = was->pictureFormat;
            entry.pictureHashes = was->pictureHashes;
        }
        plan.convert.push_back({plan.entries.size(), was});
        plan.entries.push_back(std::move(entry));
    }
    for (size_t i = 0; i < old.size(); ++i) {
        if (!present[i]) {
            plan.remove.push_back({&old[i], false});
        }
    }
    return plan;
}

} // namespace softkey
