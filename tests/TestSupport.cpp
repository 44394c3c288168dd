// Helpers shared by the tests.
#include "TestSupport.h"

#include "ink/InkRecordParser.h"
#include "ink/InkWriter.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace softkey::test {

// previous is captured in the initializer list, before the body changes the current folder, so the
// destructor can return there.
ScopedTempDir::ScopedTempDir() : previous(std::filesystem::current_path())
{
    // The static counter is shared by every ScopedTempDir in the process, and with the pid it
    // keeps names apart across test processes. The loop tries the next number whenever
    // create_directory returns false because that name already exists.
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        dir = base / ("softkey-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        if (std::filesystem::create_directory(dir)) {
            break;
        }
    }
    // From here on the tests use relative paths, all of them inside this folder.
    std::filesystem::current_path(dir);
}

ScopedTempDir::~ScopedTempDir()
{
    // Every step uses the error_code overloads, so the destructor never throws. A step that fails
    // leaves the folder behind.
    std::error_code ec;
    // Leaves the folder before removing it.
    std::filesystem::current_path(previous, ec);
    // Tests may leave read-only folders behind; make them writable to remove them.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        // Symlinks are skipped, so the permissions of folders they point to are never changed.
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
    }
    // The iterator does not visit dir itself, so it is made writable here.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir, ec);
}

// Pages are compared whole, as PAGE_HEAD + body + PAGE_TAIL, with CRLF line ends byte for byte.
const std::string PAGE_HEAD = "<html>\r\n<head>\r\n"
                              "<meta http-equiv=\"Content-type\" content=\"text/html; charset=Shift_JIS\">\r\n"
                              "<title>\x83\x5c\x83\x74\x83\x67\x83\x4c\x81\x5b\x83\x7b\x81\x5b\x83\x68"
                              "HTML\x95\xcf\x8a\xb7\x8c\x8b\x89\xca</title>\r\n"
                              "</head>\r\n<body bgColor=\"#ffffff\">\r\n\r\n";
const std::string PAGE_TAIL = "\r\n\r\n</body>\r\n</html>\r\n";

std::filesystem::path PathOf(const std::string& utf8)
{
    // Built from a u8string, so the bytes are read as UTF-8 on every system and not in the narrow
    // code page.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

void WriteFile(const std::filesystem::path& path, const std::string& content)
{
    // trunc lets shorter content replace a longer file. A failed open or write throws.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps CRLF and any other bytes exactly as stored.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> FilesUnder(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    // Without an error_code the iterator throws on failure. Since its order is unspecified, the
    // names are sorted. For example, folder/a/b.txt gives "a/" and "a/b.txt".
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::u8string relative = entry.path().lexically_relative(folder).generic_u8string();
        std::string name(relative.begin(), relative.end());
        if (entry.is_directory()) {
            name += "/";
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadOnlyFoldersRefuseNewFiles()
{
    // The probe runs once per process. If the process's rights let it write despite the folder's
    // permissions, the file opens and the answer is false.
    static const bool refused = [] {
        ScopedTempDir probe;
        namespace fs = std::filesystem;
        fs::create_directory("locked");
        fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
        const bool opened = std::ofstream("locked/new").is_open();
        // Restores write access so that probe's destructor can remove the folder.
        fs::permissions("locked", fs::perms::owner_all);
        return !opened;
    }();
    return refused;
}

InkBytes::InkBytes() : bytes(InkHeader())
{
}

InkBytes::InkBytes(const std::string& headerStart) : bytes(headerStart)
{
    // Pads the header with zero bytes, or cuts it, to INK_HEADER_SIZE, so the records always start
    // at the same offset.
    bytes.resize(INK_HEADER_SIZE, '\0');
}

InkBytes& InkBytes::Sample(int a, int b)
{
    // Each coordinate becomes two bytes, a % 128 then a / 128. For example, 300 gives 44 then 2.
    bytes += static_cast<char>(a % 128);
    bytes += static_cast<char>(a / 128);
    bytes += static_cast<char>(b % 128);
    bytes += static_cast<char>(b / 128);
    return *this;
}

InkBytes& InkBytes::Stroke(const std::vector<std::pair<int, int>>& samples)
{
    // Throws when given fewer than two samples.
    if (samples.size() < 2) {
        throw std::invalid_argument("a stroke needs at least two samples");
    }
    std::vector<DeviceSample> device;
    for (auto [a, b] : samples) {
        device.push_back({a, b});
    }
    AppendInkStroke(bytes, device);
    return *this;
}

InkBytes& InkBytes::TapAt(int x, int y)
{
    // A tap is a stroke of two identical samples at the device position of the sheet point. Out of
    // range, DeviceFromSheet throws.
    const auto [a, b] = DeviceFromSheet(x, y);
    return Stroke({{a, b}, {a, b}});
}

InkBytes& InkBytes::Raw(const std::vector<uint8_t>& raw)
{
    bytes.append(raw.begin(), raw.end());
    return *this;
}

PointList& PointList::Tap(int x, int y)
{
    return Trace({{x, y}, {x, y}});
}

PointList& PointList::Trace(const std::vector<std::pair<int, int>>& positions)
{
    for (size_t i = 0; i < positions.size(); ++i) {
        // The first position is pen down and the rest are moves, then a pen up at the last
        // position. For example, Tap(3, 4) gives down(3, 4), move(3, 4), up(3, 4).
        const auto kind = static_cast<int16_t>(i == 0 ? INK_PEN_DOWN : INK_PEN_MOVE);
        push_back({kind, static_cast<int16_t>(positions[i].first), static_cast<int16_t>(positions[i].second)});
    }
    push_back({INK_PEN_UP, back().x, back().y});
    return *this;
}

PointList& PointList::Raw(const std::vector<InkPoint>& points)
{
    insert(end(), points.begin(), points.end());
    return *this;
}

std::pair<int, int> DeviceFromSheet(int x, int y)
{
    const std::optional<DeviceSample> sample = DeviceSampleFromSheet({x, y});
    // A sheet point with no device sample throws out_of_range, so a test with a bad point stops at
    // once.
    if (!sample) {
        throw std::out_of_range("sheet point out of the device range");
    }
    return {sample->a, sample->b};
}

} // namespace softkey::test
