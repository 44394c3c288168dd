// The words the manifest stores for entry states and kinds, and the texts of a state.
#include "notebook/ManifestNames.h"

#include <gtest/gtest.h>

#include <iterator>

namespace softkey {
namespace {

// The stored words are those of manifests already on disk: each reads back as its value,
// and nothing else reads as one.
TEST(ManifestNames, StoredWordsReadBackAndStatesSayWhatBecameOfThePage)
{
    const struct {
        EntryState state;
        const char* name;
        const char* label;
        const char* reason;
    } states[] = {
        {ENTRY_CONVERTED, "converted", texts::STATE_CONVERTED, ""},
        {ENTRY_INVALID, "invalid", texts::STATE_INVALID, texts::NOTEBOOK_ENTRY_INVALID},
        {ENTRY_FAILED, "failed", texts::STATE_FAILED, texts::NOTEBOOK_ENTRY_FAILED},
    };
    ASSERT_EQ(std::size(states), ENTRY_STATES.size());
    for (const auto& c : states) {
        EXPECT_STREQ(EntryStateName(c.state), c.name);
        EXPECT_EQ(EntryStateFromName(c.name), c.state);
        EXPECT_STREQ(EntryStateLabel(c.state), c.label) << c.name;
        EXPECT_STREQ(EntryStateReason(c.state), c.reason) << c.name;
    }
    const struct {
        ManifestKind kind;
        const char* name;
    } kinds[] = {{MANIFEST_SITE, "site"}, {MANIFEST_NOTES, "notes"}};
    ASSERT_EQ(std::size(kinds), MANIFEST_KINDS.size());
    for (const auto& c : kinds) {
        EXPECT_STREQ(ManifestKindName(c.kind), c.name);
        EXPECT_EQ(ManifestKindFromName(c.name), c.kind);
    }
    for (const char* word : {"", "Converted", "failed ", "site\t", "other"}) {
        EXPECT_FALSE(EntryStateFromName(word)) << word;
        EXPECT_FALSE(ManifestKindFromName(word)) << word;
    }
}

} // namespace
} // namespace softkey
