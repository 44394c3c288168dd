// The control tokens a key output can hold instead of text: how softKB.skb stores each
// one and the word a person sees for it.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace softkey {

enum class KeyToken {
    Backspace, // removes the nearest earlier key stroke that is still on the page
    LineBreak,
    Hiragana, // the input-mode switches
    Katakana,
    Hankaku,
    Reuse, // the next handwriting group shows an earlier picture again
    NoKey, // how the file writes an output that is empty
};

struct KeyTokenEntry {
    KeyToken token;
    std::string_view text;  // as the output stores it
    std::string_view label; // as the sheet, the overlay and the key lists show it
};

// Every token once. An output that holds "<NOKEY>" itself (typed in the key editor) shows
// its word, as any other "<word>" does, and reads back as empty once saved.
inline constexpr std::array<KeyTokenEntry, 7> KEY_TOKENS{{
    {KeyToken::Backspace, "<BS>", "BS"},
    {KeyToken::LineBreak, "<BR>", "改行"},
    {KeyToken::Hiragana, "<HIRA>", "ひら"},
    {KeyToken::Katakana, "<KANA>", "カナ"},
    {KeyToken::Hankaku, "<HAN>", "半角"},
    {KeyToken::Reuse, "<REUSE>", "再利用"},
    {KeyToken::NoKey, "<NOKEY>", "NOKEY"},
}};

std::string_view TokenText(KeyToken token);
std::string_view TokenLabel(KeyToken token);

// The token whose stored text is exactly text; nothing for any other text, "<bs>" and
// "<BS> " included.
std::optional<KeyToken> TokenFromText(std::string_view text);

// Whether the output is one of the tokens the converter acts on (all but <NOKEY>), which
// never reach a page; another "<word>" is typed as it is.
bool IsActionToken(std::string_view output);

// Whether text has the shape of a token: "<", at least one byte, ">". The sheet and the
// key lists show such an output as the word between the brackets.
inline bool HasTokenShape(std::string_view text)
{
    return text.size() > 2 && text.front() == '<' && text.back() == '>';
}

} // namespace softkey
