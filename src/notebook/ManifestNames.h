// The states of a manifest's entries and the kinds of manifest: the word the manifest
// stores for each, and for a state what the update's reports, the index and the notes say.
#pragma once

#include "notebook/NotebookTexts.h"
#include "platform/Texts.h"

#include <array>
#include <optional>
#include <string_view>

namespace softkey {

enum EntryState {
    ENTRY_CONVERTED, // its page is written
    ENTRY_INVALID,   // no ink file, or one that cannot be read: listed as such, no page
    ENTRY_FAILED,    // its page could not be written (or was not, to keep the user's page)
};

struct EntryStateEntry {
    EntryState state;
    const char* name;   // as the manifest stores it
    const char* label;  // as the update reports it, and the index shows an entry without a page
    const char* reason; // why the index and the notes list the entry without a page
};

// Every state once, in the order of the enum.
inline constexpr std::array<EntryStateEntry, 3> ENTRY_STATES{{
    {ENTRY_CONVERTED, "converted", texts::STATE_CONVERTED, ""},
    {ENTRY_INVALID, "invalid", texts::STATE_INVALID, texts::NOTEBOOK_ENTRY_INVALID},
    {ENTRY_FAILED, "failed", texts::STATE_FAILED, texts::NOTEBOOK_ENTRY_FAILED},
}};

const char* EntryStateName(EntryState state);
const char* EntryStateLabel(EntryState state);
// Empty for ENTRY_CONVERTED, whose entry links its page instead.
const char* EntryStateReason(EntryState state);
// The state whose stored word is exactly name; nothing for any other text.
std::optional<EntryState> EntryStateFromName(std::string_view name);

// Whose manifest it is: a site's or the Markdown notes'.
enum ManifestKind {
    MANIFEST_SITE,
    MANIFEST_NOTES,
};

struct ManifestKindEntry {
    ManifestKind kind;
    const char* name; // as the manifest's second line stores it
};

// Every kind once, in the order of the enum.
inline constexpr std::array<ManifestKindEntry, 2> MANIFEST_KINDS{{
    {MANIFEST_SITE, "site"},
    {MANIFEST_NOTES, "notes"},
}};

const char* ManifestKindName(ManifestKind kind);
// The kind whose stored word is exactly name; nothing for any other text.
std::optional<ManifestKind> ManifestKindFromName(std::string_view name);

} // namespace softkey
