// Conversion between UTF-8 and CP932 through the platform's converter
// (iconv here, the code-page API on Windows).
#include "platform/ShiftJis.h"

#ifdef _WIN32
#include <windows.h>

#include <utility>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace softkey {

#ifdef _WIN32

namespace {
std::wstring ToWide(std::string_view text, UINT codePage, DWORD flags, bool* ok)
{
    *ok = true;
    if (text.empty()) {
        return {};
    }
    int n = MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) {
        *ok = false;
        return {};
    }
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string FromWide(const std::wstring& wide, UINT codePage, DWORD flags, bool* ok)
{
    *ok = true;
    if (wide.empty()) {
        return {};
    }
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultPtr = codePage == CP_UTF8 ? nullptr : &usedDefault;
    int n = WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                usedDefaultPtr);
    if (n <= 0 || usedDefault) {
        *ok = false;
        return {};
    }
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Characters that iconv's CP932 also takes for the CP932 character of the same look
// (the JIS forms of the yen sign, the wave dash and a few more), so that the same text
// gives the same bytes on both systems. Anything else that code page 932 lacks is
// refused, never given a "best fit" look-alike (a for à).
constexpr std::pair<wchar_t, wchar_t> JIS_FORMS[] = {
    {L'\u00A5', L'\\'},     {L'\u203E', L'~'},      {L'\u2014', L'\u2015'},
    {L'\u2016', L'\u2225'}, {L'\u2212', L'\uFF0D'}, {L'\u301C', L'\uFF5E'},
    {L'\u00A2', L'\uFFE0'}, {L'\u00A3', L'\uFFE1'}, {L'\u00AC', L'\uFFE2'},
};

} // namespace

std::optional<std::string> Utf8ToShiftJis(std::string_view utf8)
{
    bool ok = false;
    std::wstring wide = ToWide(utf8, CP_UTF8, MB_ERR_INVALID_CHARS, &ok);
    if (!ok) {
        return std::nullopt;
    }
    for (wchar_t& ch : wide) {
        for (const auto& [jis, cp932] : JIS_FORMS) {
            if (ch == jis) {
                ch = cp932;
            }
        }
    }
    std::string out = FromWide(wide, 932, WC_NO_BEST_FIT_CHARS, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return out;
}

std::string ShiftJisToUtf8(std::string_view sjis)
{
    // Character by character, as iconv goes: a byte that starts no whole CP932
    // character becomes U+FFFD (Windows alone would make it a katakana middle dot), and
    // the next byte starts again.
    std::wstring wide;
    size_t i = 0;
    while (i < sjis.size()) {
        const auto lead = static_cast<unsigned char>(sjis[i]);
        const size_t length = IsDBCSLeadByteEx(932, lead) ? 2 : 1;
        // Single bytes that code page 932 maps to control or private-use characters and
        // iconv refuses.
        const bool unassigned = lead == 0x80 || lead == 0xA0 || lead >= 0xFD;
        bool ok = false;
        if (!unassigned && i + length <= sjis.size()) {
            const std::wstring piece = ToWide(sjis.substr(i, length), 932, MB_ERR_INVALID_CHARS, &ok);
            if (ok) {
                wide += piece;
                i += length;
                continue;
            }
        }
        wide += L'\uFFFD';
        ++i;
    }
    bool ok = false;
    return FromWide(wide, CP_UTF8, 0, &ok);
}

#else

namespace {

// Runs iconv over the whole input. When lenient, each byte that cannot be converted
// is replaced by U+FFFD (only used in the CP932 to UTF-8 direction) and skipped.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view in, bool lenient)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(in.size() * 2 + 8);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[1024];
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (r != static_cast<size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL (a character cut short at the end).
        if (!lenient) {
            ok = false;
            break;
        }
        out += "\xEF\xBF\xBD";
        ++src;
        --srcLeft;
    }
    if (ok) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
    }
    iconv_close(cd);
    if (!ok) {
        return std::nullopt;
    }
    return out;
}

} // namespace

std::optional<std::string> Utf8ToShiftJis(std::string_view utf8)
{
    return Convert("CP932", "UTF-8", utf8, false);
}

std::string ShiftJisToUtf8(std::string_view sjis)
{
    return Convert("UTF-8", "CP932", sjis, true).value_or(std::string());
}

#endif

} // namespace softkey
