// Fuzz target of the notebook's state files, its manifest and its journal: whatever they
// hold, what is read names only paths inside the notebook's folder and numbers in range,
// and the manifest read writes back to itself.
#include "FuzzCheck.h"
#include "notebook/Manifest.h"
#include "notebook/NotebookJournal.h"
#include "platform/ByteSink.h"
#include "platform/ContentHash.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace softkey {
namespace {

constexpr size_t INPUT_LIMIT = 256 * 1024;

bool HashOrEmpty(const std::string& text)
{
    return text.empty() || IsHashText(text) ||
           (text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos);
}

} // namespace
} // namespace softkey

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace softkey;
    if (size > INPUT_LIMIT) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);

    size_t lastWarning = 0;
    std::istringstream in(text);
    const std::optional<Manifest> manifest = ReadManifest(in, [&](size_t line, std::string_view why) {
        FUZZ_REQUIRE(line > lastWarning); // each line at most once, in order
        FUZZ_REQUIRE(!why.empty());
        lastWarning = line;
    });
    if (manifest) {
        for (const ManifestEntry& e : manifest->entries) {
            FUZZ_REQUIRE(IsSafeRelativePath(e.ink));
            FUZZ_REQUIRE(e.pictures >= 0 && e.pictures <= MAX_PAGE_PICTURES);
            FUZZ_REQUIRE(e.pictureHashes.size() <= static_cast<size_t>(MAX_PAGE_PICTURES));
            FUZZ_REQUIRE(e.firstPicture.width >= 0 && e.firstPicture.width <= PICTURE_MAX_SIDE);
            FUZZ_REQUIRE(e.firstPicture.height >= 0 && e.firstPicture.height <= PICTURE_MAX_SIDE);
            FUZZ_REQUIRE(e.mtime.nanoseconds >= 0 && e.mtime.nanoseconds < 1000000000);
            FUZZ_REQUIRE(HashOrEmpty(e.inkHash) && HashOrEmpty(e.pageHash) && HashOrEmpty(e.headerHash));
            for (size_t i = 0; i < e.pictureHashes.size(); ++i) {
                FUZZ_REQUIRE(IsHashText(e.pictureHashes[i]));
            }
        }
        for (const std::string& folder : manifest->folders) {
            FUZZ_REQUIRE(IsSafeRelativePath(folder));
        }
        // Written and read again, the manifest is the same, and nothing is passed over. A
        // manifest of the first version is written as the second.
        Manifest current = *manifest;
        current.firstVersion = false;
        bool firstVersionHashes = false;
        for (const ManifestEntry& e : current.entries) {
            firstVersionHashes = firstVersionHashes || (!e.inkHash.empty() && !IsHashText(e.inkHash)) ||
                                 (!e.pageHash.empty() && !IsHashText(e.pageHash));
        }
        StringSink written;
        FUZZ_REQUIRE(WriteManifest(current, written));
        std::istringstream again(written.bytes);
        bool warned = false;
        const std::optional<Manifest> reread = ReadManifest(again, [&](size_t, std::string_view) { warned = true; });
        FUZZ_REQUIRE(reread.has_value());
        if (!firstVersionHashes) {
            FUZZ_REQUIRE(!warned);
            FUZZ_REQUIRE(*reread == current);
        }
    }

    std::istringstream journalIn(text);
    if (const std::optional<JournalRecords> journal = ReadJournal(journalIn)) {
        for (const auto& [path, hashes] : journal->files) {
            FUZZ_REQUIRE(IsSafeRelativePath(path));
            for (const std::string& hash : hashes) {
                FUZZ_REQUIRE(IsHashText(hash));
            }
        }
        for (const std::string& folder : journal->folders) {
            FUZZ_REQUIRE(IsSafeRelativePath(folder));
        }
    }
    return 0;
}
