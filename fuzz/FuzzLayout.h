// The key layout of the conversion and overlay targets, which their hand-made seeds are
// drawn for (fuzz_make_seeds), and how an overlay input joins a layout and an ink file.
#pragma once

#include <optional>
#include <string_view>

namespace softkey::fuzz {

// Twelve keys over the sheet area of the shipped keyboard (x -4900 to 1100, y 1000 to
// 20500), three bands of x by four of y in the order in which the corner taps re-fit
// them, so that the sample pages hit keys and their corner taps re-fit this grid. Every
// control token appears, some only in one input mode, so that the backspace pass and
// the output pass can disagree about them; one key is written right to left and one
// yields nothing. Divisor 20 keeps the pictures small.
inline constexpr std::string_view LAYOUT_TEXT =
    "# fuzzing layout\r\n"
    "\"0\",\"0\",\"3\",\"4\",\"0\",\"12\",\"20\"\r\n"
    "\"-900\",\"1000\",\"1100\",\"5875\",\"\x82\xa0\",\"<KANA>\",\"<HAN>\",\"\x83\x41\",\"<HIRA>\",\"<HAN>\","
    "\"a\",\"<HIRA>\",\"<KANA>\"\r\n"
    "\"-900\",\"5875\",\"1100\",\"10750\",\"\x82\xa9\",\"\x82\xaa\",\"<NOKEY>\",\"\x83\x4a\",\"\x83\x4b\",\"<NOKEY>\","
    "\"k\",\"K\",\"<NOKEY>\"\r\n"
    "\"-900\",\"10750\",\"1100\",\"15625\",\"<BS>\",\"<BS>\",\"<BS>\",\"<BS>\",\"<BS>\",\"<BS>\",\"<BS>\",\"<BS>\","
    "\"<BS>\"\r\n"
    "\"-900\",\"15625\",\"1100\",\"20500\",\"<BR>\",\"<BR>\",\"<BR>\",\"<BR>\",\"<BR>\",\"<BR>\",\"<BR>\",\"<BR>\","
    "\"<BR>\"\r\n"
    "\"-2900\",\"1000\",\"-900\",\"5875\",\"<REUSE>\",\"<REUSE>\",\"<REUSE>\",\"<REUSE>\",\"<REUSE>\",\"<REUSE>\","
    "\"<REUSE>\",\"<REUSE>\",\"<REUSE>\"\r\n"
    "\"-2900\",\"5875\",\"-900\",\"10750\",\"<b>\",\"&amp;\",\"\"\"\",\"\x81\x5b\",\"\x81\x45\",\"\x81\x42\","
    "\"1\",\"!\",\"?\"\r\n"
    "\"-900\",\"15625\",\"-2900\",\"10750\",\"\x81\x40\",\"\x81\x41\",\"\x81\x42\",\"\x81\x40\",\"\x81\x41\",\"\x81\x42\","
    "\" \",\",\",\".\"\r\n"
    "\"-2900\",\"15625\",\"-900\",\"20500\",\"<HIRA>\",\"<KANA>\",\"<HAN>\",\"<HIRA>\",\"<KANA>\",\"<HAN>\","
    "\"<HIRA>\",\"<KANA>\",\"<HAN>\"\r\n"
    "\"-4900\",\"1000\",\"-2900\",\"5875\",\"\x82\xb3\",\"\x82\xb4\",\"<BS>\",\"\x83\x54\",\"\x83\x55\",\"<BS>\","
    "\"s\",\"S\",\"<BS>\"\r\n"
    "\"-4900\",\"5875\",\"-2900\",\"10750\",\"\x82\xbd\",\"\x82\xbe\",\"\x82\xc1\",\"\x83\x5e\",\"\x83\x5f\",\"<REUSE>\","
    "\"t\",\"T\",\"<BS>\"\r\n"
    "\"-4900\",\"10750\",\"-2900\",\"15625\",\"\x82\xc8\",\"<BR>\",\"<REUSE>\",\"\x83\x69\",\"\x83\x5c\",\"<KANA>\","
    "\"n\",\"<BR>\",\"<BS>\"\r\n"
    "\"-4900\",\"15625\",\"-2900\",\"20500\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\","
    "\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\"\r\n";

// An overlay input is the text of a softKB.skb, this line, and the bytes of an ink file:
// both parts stay files of their own kind, which the other targets' seeds can become.
inline constexpr std::string_view OVERLAY_SEPARATOR = "\n--- ink ---\n";

struct OverlayInput {
    std::string_view layout;
    std::string_view ink;
};

// Nothing when the input holds no separator.
inline std::optional<OverlayInput> SplitOverlayInput(std::string_view input)
{
    const size_t cut = input.find(OVERLAY_SEPARATOR);
    if (cut == std::string_view::npos) {
        return std::nullopt;
    }
    return OverlayInput{input.substr(0, cut), input.substr(cut + OVERLAY_SEPARATOR.size())};
}

} // namespace softkey::fuzz
