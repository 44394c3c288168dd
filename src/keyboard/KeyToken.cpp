// The lookups of the token table.
#include "keyboard/KeyToken.h"

#include "platform/EnumTable.h"

namespace softkey {

namespace {
const KeyTokenEntry& EntryOf(KeyToken token)
{
    return KEY_TOKENS[static_cast<size_t>(token)];
}
} // namespace

// The table lists the tokens in the order of the enum, so a token is its own index.
static_assert(ListsInOrder(KEY_TOKENS, &KeyTokenEntry::token));

std::string_view TokenText(KeyToken token)
{
    return EntryOf(token).text;
}

std::string_view TokenLabel(KeyToken token)
{
    return EntryOf(token).label;
}

std::optional<KeyToken> TokenFromText(std::string_view text)
{
    // Most outputs are text, which the shape tells apart at once.
    if (!HasTokenShape(text)) {
        return std::nullopt;
    }
    for (const KeyTokenEntry& entry : KEY_TOKENS) {
        if (text == entry.text) {
            return entry.token;
        }
    }
    return std::nullopt;
}

bool IsActionToken(std::string_view output)
{
    const std::optional<KeyToken> token = TokenFromText(output);
    return token && *token != KeyToken::NoKey;
}

} // namespace softkey
