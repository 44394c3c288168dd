// softkey-make-layout: writes the default keyboard sheet, softKB.skb and keydef.skb.
//
// The sheet is a regular grid so that the four corner taps can re-fit it: six bands
// of x (band 0 at the top of the page) by fifteen keys along y, listed band by band,
// left to right, which is the order the re-fit numbers its cells in.
//
//   columns 0-9, bands 0-4   the kana table, one consonant row per column
//   column 10                、 。 ・ ？ ！
//   columns 11-13            digits as a keypad, then ０ ＋ － and （ ） ＝
//   column 14                <BS>, <BR>, ＊ ／ ％
//   band 5                   mode keys, <REUSE>, signs and a three-key space bar
//
// Gestures: a tap gives the plain kana, the bottom-to-top stroke the voiced one (が),
// the top-to-bottom stroke the small (ぁ っ ゃ) or semi-voiced (ぱ) one. In half-width
// mode the kana keys give a to z in reading order (upper case bottom to top), then
// ASCII signs; the sign keys give their ASCII counterpart.
//
// Usage: softkey-make-layout DIR   (writes DIR/softKB.skb and DIR/keydef.skb)
#include "keyboard/EditableKeyLayout.h"
#include "keyboard/KeyLayout.h"
#include "keyboard/KeyLineParser.h"
#include "keyboard/KeyToken.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/ShiftJis.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace softkey {
namespace {

constexpr int BANDS = 6;
constexpr int KEYS_PER_BAND = 15;
constexpr int TOP_X = 1100;  // upper edge of band 0
constexpr int LEFT_Y = 1000; // left edge of column 0
constexpr int KEY_HEIGHT = 1000;
constexpr int KEY_WIDTH = 1300;

// Font size in points and sheet units per picture pixel, the header's last values.
constexpr int FONT_SIZE = 12;
constexpr int IMAGE_DIVISOR = 10;

using Outputs = std::array<std::string, KEY_OUTPUT_COUNT>; // UTF-8 here

std::string& Output(Outputs& o, InputMode mode, Gesture gesture)
{
    return o[static_cast<size_t>(OutputIndex(mode, gesture))];
}

const std::string& Output(const Outputs& o, InputMode mode, Gesture gesture)
{
    return o[static_cast<size_t>(OutputIndex(mode, gesture))];
}

struct KanaCell {
    const char* tap;
    const char* up;   // voiced
    const char* down; // small or semi-voiced
};

// The kana table by column (left to right) and band (top to bottom).
constexpr KanaCell KANA[10][5] = {
    {{"あ", "", "ぁ"}, {"い", "", "ぃ"}, {"う", "ゔ", "ぅ"}, {"え", "", "ぇ"}, {"お", "", "ぉ"}},
    {{"か", "が", "ゕ"}, {"き", "ぎ", ""}, {"く", "ぐ", ""}, {"け", "げ", "ゖ"}, {"こ", "ご", ""}},
    {{"さ", "ざ", ""}, {"し", "じ", ""}, {"す", "ず", ""}, {"せ", "ぜ", ""}, {"そ", "ぞ", ""}},
    {{"た", "だ", ""}, {"ち", "ぢ", ""}, {"つ", "づ", "っ"}, {"て", "で", ""}, {"と", "ど", ""}},
    {{"な", "", ""}, {"に", "", ""}, {"ぬ", "", ""}, {"ね", "", ""}, {"の", "", ""}},
    {{"は", "ば", "ぱ"}, {"ひ", "び", "ぴ"}, {"ふ", "ぶ", "ぷ"}, {"へ", "べ", "ぺ"}, {"ほ", "ぼ", "ぽ"}},
    {{"ま", "", ""}, {"み", "", ""}, {"む", "", ""}, {"め", "", ""}, {"も", "", ""}},
    {{"や", "", "ゃ"}, {"「", "『", ""}, {"ゆ", "", "ゅ"}, {"」", "』", ""}, {"よ", "", "ょ"}},
    {{"ら", "", ""}, {"り", "", ""}, {"る", "", ""}, {"れ", "", ""}, {"ろ", "", ""}},
    {{"わ", "", "ゎ"}, {"を", "", ""}, {"ん", "", ""}, {"ー", "", ""}, {"…", "", ""}},
};

// Half-width outputs of the kana keys that come after z, in reading order.
constexpr const char* KANA_KEY_SIGNS[] = {"!", "?", ",", ".", "-", "'", "(", ")", "/", ":", ";", "@",
                                          "#", "$", "%", "+", "*", "=", "_", "~", "^", "[", "]", "|"};

// Shift_JIS has no hiragana ゔ ゕ ゖ: those outputs stay empty, and only katakana
// mode gets ヴ ヵ ヶ.
bool HasNoShiftJisForm(const std::string& utf8)
{
    return utf8 == "ゔ" || utf8 == "ゕ" || utf8 == "ゖ";
}

// Hiragana (U+3041 to U+3096) to katakana, other characters unchanged. The table
// holds only characters of three UTF-8 bytes or ASCII.
std::string ToKatakana(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out += utf8[i++];
            continue;
        }
        if ((byte & 0xF0) != 0xE0 || i + 2 >= utf8.size()) {
            throw std::logic_error("unexpected character in the key table: " + utf8);
        }
        char32_t c = (char32_t{byte} & 0x0F) << 12 | (char32_t{static_cast<unsigned char>(utf8[i + 1])} & 0x3F) << 6 |
                     (char32_t{static_cast<unsigned char>(utf8[i + 2])} & 0x3F);
        if (c >= 0x3041 && c <= 0x3096) {
            c += 0x60;
        }
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
        i += 3;
    }
    return out;
}

Outputs Same(const std::string& text)
{
    Outputs o;
    o.fill(text);
    return o;
}

Outputs Same(KeyToken token)
{
    return Same(std::string(TokenText(token)));
}

// A sign key: one full-width sign in both kana modes, its ASCII form in half-width.
Outputs Sign(const char* fullWidth, const char* ascii)
{
    Outputs o;
    Output(o, MODE_HIRAGANA, GESTURE_TAP) = fullWidth;
    Output(o, MODE_KATAKANA, GESTURE_TAP) = fullWidth;
    Output(o, MODE_HANKAKU, GESTURE_TAP) = ascii;
    return o;
}

bool IsControl(const Outputs& o)
{
    return HasTokenShape(Output(o, MODE_HIRAGANA, GESTURE_TAP));
}

std::array<Outputs, BANDS * KEYS_PER_BAND> BuildKeys()
{
    std::array<Outputs, BANDS * KEYS_PER_BAND> keys;
    auto at = [&](int band, int column) -> Outputs& {
        return keys[static_cast<size_t>(band * KEYS_PER_BAND + column)];
    };

    for (int column = 0; column < 10; ++column) {
        for (int band = 0; band < 5; ++band) {
            const KanaCell& cell = KANA[column][band];
            Outputs& o = at(band, column);
            const std::string hira[3] = {cell.tap, cell.up, cell.down};
            for (int g = 0; g < 3; ++g) {
                Output(o, MODE_HIRAGANA, KEY_GESTURES[g]) = HasNoShiftJisForm(hira[g]) ? "" : hira[g];
                Output(o, MODE_KATAKANA, KEY_GESTURES[g]) = ToKatakana(hira[g]);
            }
            const int n = band * 10 + column;
            if (n < 26) {
                Output(o, MODE_HANKAKU, GESTURE_TAP) = std::string(1, static_cast<char>('a' + n));
                Output(o, MODE_HANKAKU, GESTURE_UP) = std::string(1, static_cast<char>('A' + n));
            } else {
                Output(o, MODE_HANKAKU, GESTURE_TAP) = KANA_KEY_SIGNS[n - 26];
            }
        }
    }

    const std::pair<const char*, const char*> punctuation[5] = {
        {"、", ","}, {"。", "."}, {"・", "/"}, {"？", "?"}, {"！", "!"}};
    for (int band = 0; band < 5; ++band) {
        at(band, 10) = Sign(punctuation[band].first, punctuation[band].second);
    }

    const char* keypad[3][3] = {{"７", "８", "９"}, {"４", "５", "６"}, {"１", "２", "３"}};
    for (int band = 0; band < 3; ++band) {
        for (int i = 0; i < 3; ++i) {
            const std::string digit(1, static_cast<char>('7' - 3 * band + i));
            at(band, 11 + i) = Sign(keypad[band][i], digit.c_str());
        }
    }
    at(3, 11) = Sign("０", "0");
    at(3, 12) = Sign("＋", "+");
    at(3, 13) = Sign("－", "-");
    at(4, 11) = Sign("（", "(");
    at(4, 12) = Sign("）", ")");
    at(4, 13) = Sign("＝", "=");

    at(0, 14) = Same(KeyToken::Backspace);
    at(1, 14) = Same(KeyToken::LineBreak);
    at(2, 14) = Sign("＊", "*");
    at(3, 14) = Sign("／", "/");
    at(4, 14) = Sign("％", "%");

    // The space bar: a full-width space in the kana modes, an ASCII space in half-width.
    const Outputs bottom[KEYS_PER_BAND] = {
        Same(KeyToken::Hiragana), Same(KeyToken::Katakana), Same(KeyToken::Hankaku), Same(KeyToken::Reuse),
        Sign("：", ":"),          Sign("；", ";"),          Sign("　", " "),         Sign("　", " "),
        Sign("　", " "),          Sign("＠", "@"),          Sign("＃", "#"),         Sign("＄", "$"),
        Sign("＿", "_"),          Sign("～", "~"),          Sign("※", "*"),
    };
    for (int column = 0; column < KEYS_PER_BAND; ++column) {
        at(5, column) = bottom[column];
    }
    return keys;
}

std::string ShiftJis(const std::string& utf8)
{
    const std::optional<std::string> sjis = Utf8ToShiftJis(utf8);
    if (!sjis) {
        throw std::logic_error("no Shift_JIS form for: " + utf8);
    }
    return *sjis;
}

const char* const FILE_COMMENT[] = {
    "# softkey 既定のキーボード用紙（ソフトＫＢ定義ファイル）",
    "# 先頭の設定行: Xオフセット, Yオフセット, 格子の段数, 格子の列数, キー判定, 文字サイズ, 画像の縮小率",
    "# キー行: 左, 上, 右, 下（用紙座標）と出力９個",
    "#   ひらがな・カタカナ・半角の順に, それぞれ タップ, 下から上, 上から下",
    "# キー領域 x -4900～1100, y 1000～20500, １キー 1000×1300, ６段×15列",
    "# 下から上は濁音, 上から下は小書き文字か半濁音. 空の出力は <NOKEY>",
    "# キー行の間に空行を入れないこと（空行で読み込みが終わる）",
    "# samples/make_layout.cpp が書き出したファイル",
};

std::string LayoutText(const std::array<Outputs, BANDS * KEYS_PER_BAND>& keys)
{
    std::string text;
    for (const char* line : FILE_COMMENT) {
        text += ShiftJis(line) + "\r\n";
    }
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "\"0\",\"0\",\"%d\",\"%d\",\"0\",\"%d\",\"%d\"\r\n", BANDS, KEYS_PER_BAND,
                  FONT_SIZE, IMAGE_DIVISOR);
    text += buffer;
    for (int band = 0; band < BANDS; ++band) {
        for (int column = 0; column < KEYS_PER_BAND; ++column) {
            const int left = TOP_X - KEY_HEIGHT * (band + 1);
            const int top = LEFT_Y + KEY_WIDTH * column;
            std::snprintf(buffer, sizeof buffer, "\"%d\",\"%d\",\"%d\",\"%d\"", left, top, left + KEY_HEIGHT,
                          top + KEY_WIDTH);
            text += buffer;
            for (const std::string& output : keys[static_cast<size_t>(band * KEYS_PER_BAND + column)]) {
                text += ',';
                text += QuoteField(ShiftJis(output));
            }
            text += "\r\n";
        }
    }
    return text;
}

// Control keys are locked in every position, so that no mode loses them.
std::string FlagsText(const std::array<Outputs, BANDS * KEYS_PER_BAND>& keys)
{
    std::string text;
    for (const Outputs& o : keys) {
        text += IsControl(o) ? "1,1,1,1,1,1,1,1,1\r\n" : "0,0,0,0,0,0,0,0,0\r\n";
    }
    return text;
}

// The program must read every key as written: the same keys saved again give the
// file as written, its comment lines (which all stand before the header line) included.
void CheckReadsBack(const std::string& text, size_t keyCount)
{
    const auto layout = std::make_unique<CKeyLayout>();
    layout->LoadFromText(text, true);
    if (static_cast<size_t>(layout->keyCount) != keyCount || layout->SaveToText() != text) {
        throw std::logic_error("the layout does not read back as written");
    }
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    const std::error_code error =
        WriteFileAtomically(PathToUtf8(path), REPLACE_EXISTING, [&](IByteSink& out) { return out.Write(bytes); });
    if (error) {
        throw std::runtime_error(WithReason("cannot write " + path.string(), error));
    }
}

} // namespace
} // namespace softkey

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: softkey-make-layout DIR\n";
        return 2;
    }
    try {
        const auto keys = softkey::BuildKeys();
        const std::string layout = softkey::LayoutText(keys);
        softkey::CheckReadsBack(layout, keys.size());
        const std::filesystem::path dir(argv[1]);
        softkey::WriteBytes(dir / softkey::KEY_FILE_NAME, layout);
        softkey::WriteBytes(dir / softkey::KEY_FLAGS_FILE_NAME, softkey::FlagsText(keys));
    } catch (const std::exception& e) {
        std::cerr << "softkey-make-layout: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
