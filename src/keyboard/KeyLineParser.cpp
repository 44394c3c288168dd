// Matching of the key file lines.
#include "keyboard/KeyLineParser.h"

#include "keyboard/KeyToken.h"

#include <limits>

namespace softkey {

namespace {

// These are the six characters isspace accepts in the C locale, so any of them may come before a
// number.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A decimal number as a "%d" conversion reads it.
bool MatchNumber(std::string_view line, size_t& pos, int32_t& value)
{
    size_t p = pos;
    while (p < line.size() && IsBlank(line[p])) {
        ++p;
    }
    bool negative = false;
    if (p < line.size() && (line[p] == '+' || line[p] == '-')) {
        negative = line[p] == '-';
        ++p;
    }
    const size_t digitsStart = p;
    int64_t magnitude = 0;
    // Digits stop adding once the magnitude passes 2147483648, so a long run of digits cannot
    // overflow int64_t. The clamp below then turns "99999999999" into 2147483647 and keeps
    // "-2147483648" as it is, since that value is in range.
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9') {
        if (magnitude <= limit) {
            magnitude = magnitude * 10 + (line[p] - '0');
        }
        ++p;
    }
    // A sign or blanks without digits match nothing, and pos stays where it was because only the
    // copy p moved.
    if (p == digitsStart) {
        return false;
    }
    int64_t v = negative ? -magnitude : magnitude;
    if (v > std::numeric_limits<int32_t>::max()) {
        v = std::numeric_limits<int32_t>::max();
    } else if (v < std::numeric_limits<int32_t>::min()) {
        v = std::numeric_limits<int32_t>::min();
    }
    value = static_cast<int32_t>(v);
    pos = p;
    return true;
}

bool MatchChar(std::string_view line, size_t& pos, char c)
{
    if (pos < line.size() && line[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

int MatchQuotedNumbers(std::string_view line, int32_t* values, int count, size_t* end)
{
    size_t pos = 0;
    int read = 0;
    for (int i = 0; i < count; ++i) {
        // Two numbers are separated by exactly a closing quote and a comma, with no blanks. The
        // last number's closing quote is left for the caller, so after all count numbers are read,
        // end points just past the last digits.
        if (i > 0 && !(MatchChar(line, pos, '"') && MatchChar(line, pos, ','))) {
            break;
        }
        if (!MatchChar(line, pos, '"') || !MatchNumber(line, pos, values[i])) {
            break;
        }
        ++read;
    }
    if (end) {
        *end = pos;
    }
    return read;
}

KeyLineMatch MatchKeyLine(std::string_view line)
{
    KeyLineMatch match;
    size_t pos = 0;
    match.numbers = MatchQuotedNumbers(line, match.rect, 4, &pos);
    // The closing quote and comma after the fourth number must follow at once. Otherwise outputs
    // stays empty while numbers still reports 4.
    if (match.numbers == 4 && MatchChar(line, pos, '"') && MatchChar(line, pos, ',')) {
        match.outputs = line.substr(pos, KEY_OUTPUT_BUFFER);
    }
    return match;
}

void SplitOutputs(std::string_view buffer, KeyEntry& key)
{
    // The buffer holds at most KEY_OUTPUT_BUFFER bytes of the line: a zero byte in it
    // ends the reading and drops the field in progress, while a field still open at
    // the buffer's end is kept.
    std::string field;
    bool inQuotes = false;
    bool afterField = false;
    size_t stored = 0;
    // Fields past the ninth are counted but not stored.
    auto store = [&] {
        if (stored < key.outputs.size()) {
            key.outputs[stored] = UnquoteField(field);
        }
        ++stored;
        field.clear();
    };
    const size_t size = std::min(buffer.size(), KEY_OUTPUT_BUFFER);
    for (size_t i = 0; i < size; ++i) {
        const char c = buffer[i];
        if (c == '\0') {
            return;
        }
        if (c == '"' && !inQuotes) {
            inQuotes = true;
            afterField = false;
            field += c;
        } else if (c == '"') {
            field += c;
            // A quote followed by another quote keeps the field open. In """" the first quote
            // opens the field, the next two are paired, and the fourth closes it, storing """"
            // which UnquoteField turns into a single quote.
            const bool pairedQuote = i + 1 < size && buffer[i + 1] == '"';
            if (!pairedQuote) {
                store();
                inQuotes = false;
                afterField = true;
            }
        } else if (c == ',' && afterField) {
            // the separator between two fields
        } else {
            field += c;
        }
    }
    // Only a buffer cut at the full KEY_OUTPUT_BUFFER stores what is still pending. From a shorter
    // line, bytes after the last closing quote are dropped.
    if (size == KEY_OUTPUT_BUFFER) {
        store();
    }
}

std::string UnquoteField(std::string_view text)
{
    // Two bytes or fewer come back verbatim, so a field "" yields two quote characters rather than
    // an empty output. QuoteField writes empty outputs as <NOKEY> instead.
    if (text.size() <= 2) {
        return std::string(text);
    }
    if (text.front() == '"') {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.back() == '"') {
        text.remove_suffix(1);
    }
    if (text == "\"\"") {
        return "\"";
    }
    if (text == TokenText(KeyToken::NoKey)) {
        return {};
    }
    return std::string(text);
}

std::string QuoteField(std::string_view text)
{
    if (text.empty()) {
        text = TokenText(KeyToken::NoKey);
    }
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// Any byte counts as a flag, a comma included, and "a," reads 1 because nothing follows the comma.
int MatchFlagLine(std::string_view line, char* flags)
{
    size_t pos = 0;
    int read = 0;
    for (int i = 0; i < KEY_OUTPUT_COUNT; ++i) {
        if (i > 0 && !MatchChar(line, pos, ',')) {
            break;
        }
        if (pos >= line.size()) {
            break;
        }
        flags[i] = line[pos++];
        ++read;
    }
    return read;
}

} // namespace softkey
