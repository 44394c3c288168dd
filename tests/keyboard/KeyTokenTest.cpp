// The token table: which output texts are tokens, and which the converter acts on.
#include "keyboard/KeyToken.h"

#include <gtest/gtest.h>

namespace softkey {
namespace {

TEST(KeyToken, OnlyTheExactStoredTextIsAToken)
{
    struct Case {
        const char* text;
        std::optional<KeyToken> token;
    } cases[] = {
        {"<BS>", KeyToken::Backspace},  {"<BR>", KeyToken::LineBreak},
        {"<HIRA>", KeyToken::Hiragana}, {"<KANA>", KeyToken::Katakana},
        {"<HAN>", KeyToken::Hankaku},   {"<REUSE>", KeyToken::Reuse},
        {"<NOKEY>", KeyToken::NoKey},   {"<bs>", std::nullopt}, // case counts
        {"<BS> ", std::nullopt},        {" <BS>", std::nullopt},
        {"<BS", std::nullopt},          {"BS", std::nullopt},
        {"<BSX>", std::nullopt},        {"<b>", std::nullopt},
        {"<>", std::nullopt},           {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TokenFromText(c.text), c.token) << c.text;
        EXPECT_EQ(IsActionToken(c.text), c.token && *c.token != KeyToken::NoKey) << c.text;
    }
    // Each token is found again from its own text, so no two share one.
    for (const KeyTokenEntry& entry : KEY_TOKENS) {
        EXPECT_EQ(TokenFromText(TokenText(entry.token)), entry.token) << entry.text;
        EXPECT_EQ(TokenLabel(entry.token), entry.label) << entry.text;
    }
}

} // namespace
} // namespace softkey
