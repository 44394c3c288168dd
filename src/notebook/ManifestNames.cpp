// The lookups of the tables of entry states and manifest kinds.
#include "notebook/ManifestNames.h"

#include "platform/EnumTable.h"

namespace softkey {

// The tables list the values in the order of their enums, so a value is its own index.
static_assert(ListsInOrder(ENTRY_STATES, &EntryStateEntry::state));
static_assert(ListsInOrder(MANIFEST_KINDS, &ManifestKindEntry::kind));

const char* EntryStateName(EntryState state)
{
    return ENTRY_STATES[static_cast<size_t>(state)].name;
}

const char* EntryStateLabel(EntryState state)
{
    return ENTRY_STATES[static_cast<size_t>(state)].label;
}

const char* EntryStateReason(EntryState state)
{
    return ENTRY_STATES[static_cast<size_t>(state)].reason;
}

std::optional<EntryState> EntryStateFromName(std::string_view name)
{
    return FindInTable(ENTRY_STATES, &EntryStateEntry::state, &EntryStateEntry::name, name);
}

const char* ManifestKindName(ManifestKind kind)
{
    return MANIFEST_KINDS[static_cast<size_t>(kind)].name;
}

std::optional<ManifestKind> ManifestKindFromName(std::string_view name)
{
    return FindInTable(MANIFEST_KINDS, &ManifestKindEntry::kind, &ManifestKindEntry::name, name);
}

} // namespace softkey
