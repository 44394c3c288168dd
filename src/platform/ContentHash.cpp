// SHA-256 through the system's cryptographic library.
#include "platform/ContentHash.h"

#include "platform/Files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

#ifdef _WIN32
#include <windows.h>
// after windows.h, whose types it uses
#include <bcrypt.h>
#else
#include <nettle/sha2.h>
#endif

namespace softkey {

namespace {

constexpr size_t DIGEST_BYTES = 32;

// Each byte becomes two digits, high half first: 0x3f gives "3f", so the 32 digest bytes give 64
// characters.
std::string Hex(const unsigned char* bytes, size_t size)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string text(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        text[2 * i] = hex[bytes[i] >> 4];
        text[2 * i + 1] = hex[bytes[i] & 0xF];
    }
    return text;
}

} // namespace

#ifdef _WIN32

// Owns the CNG hash object and destroys it with the ContentHash, whether or not Text was called.
struct ContentHash::State {
    BCRYPT_HASH_HANDLE handle = nullptr;
    ~State()
    {
        if (handle != nullptr) {
            BCryptDestroyHash(handle);
        }
    }
};

// The SHA-256 provider, opened once and kept for the process.
BCRYPT_ALG_HANDLE Sha256Provider()
{
    // The function-local static runs the lambda once for the process. A failed open is kept as
    // null and never tried again, so every later ContentHash constructor throws.
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE handle = nullptr;
        if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&handle, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
            return BCRYPT_ALG_HANDLE{nullptr};
        }
        return handle;
    }();
    return provider;
}

ContentHash::ContentHash() : state(std::make_unique<State>())
{
    const BCRYPT_ALG_HANDLE provider = Sha256Provider();
    // Either failure is reported as std::bad_alloc, the one exception the header promises, so
    // callers treat it like running out of memory.
    if (provider == nullptr || !BCRYPT_SUCCESS(BCryptCreateHash(provider, &state->handle, nullptr, 0, nullptr, 0, 0))) {
        throw std::bad_alloc();
    }
}

void ContentHash::Add(std::string_view bytes)
{
    while (!bytes.empty()) {
        // BCryptHashData takes a ULONG length, so input is fed in pieces of at most 2^30 bytes: 3
        // GiB takes three calls.
        const ULONG size = static_cast<ULONG>(std::min<size_t>(bytes.size(), 1u << 30));
        // The const_cast is needed because the API takes a non-const pointer; the bytes are only
        // read.
        BCryptHashData(state->handle, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())), size, 0);
        bytes.remove_prefix(size);
    }
}

std::string ContentHash::Text()
{
    unsigned char digest[DIGEST_BYTES];
    // Finishing ends the hash object; it takes no more data afterwards.
    BCryptFinishHash(state->handle, digest, DIGEST_BYTES, 0);
    return Hex(digest, DIGEST_BYTES);
}

#else

// The Nettle context lives behind the unique_ptr, so the header needs no Nettle type.
struct ContentHash::State {
    sha256_ctx context;
};

ContentHash::ContentHash() : state(std::make_unique<State>())
{
    sha256_init(&state->context);
}

void ContentHash::Add(std::string_view bytes)
{
    // Nettle takes a length of any size_t in one call, so no pieces are needed here.
    sha256_update(&state->context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
}

std::string ContentHash::Text()
{
    unsigned char digest[DIGEST_BYTES];
    sha256_digest(&state->context, DIGEST_BYTES, digest);
    return Hex(digest, DIGEST_BYTES);
}

#endif

// Defined here, where State is complete, since a unique_ptr to an incomplete type cannot be
// destroyed in the header. A moved-from ContentHash holds no State and must not be used again.
ContentHash::~ContentHash() = default;
ContentHash::ContentHash(ContentHash&&) noexcept = default;
ContentHash& ContentHash::operator=(ContentHash&&) noexcept = default;

bool IsHashText(std::string_view text)
{
    // The length is checked first: anything but 64 characters is refused without looking at a
    // character.
    if (text.size() != 2 * DIGEST_BYTES) {
        return false;
    }
    // A manifest holds thousands of hashes: each character is looked up, not compared.
    static constexpr auto digits = [] {
        // Built at compile time: true only for the sixteen lower-case digits, so "A" or any byte
        // above 127 looks up false.
        std::array<bool, 256> table{};
        for (const char ch : std::string_view("0123456789abcdef")) {
            table[static_cast<unsigned char>(ch)] = true;
        }
        return table;
    }();
    // No early exit: every character is looked up, and a single false entry makes the result
    // false.
    bool all = true;
    for (const char ch : text) {
        all &= digits[static_cast<unsigned char>(ch)];
    }
    return all;
}

std::string HashText(std::string_view bytes)
{
    ContentHash hash;
    hash.Add(bytes);
    return hash.Text();
}

std::optional<std::string> HashFile(const std::string& utf8Path)
{
    std::error_code ec;
    // symlink_status does not follow a link, so a link, even to a regular file, gives nothing; a
    // missing name gives nothing as well.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(PathFromUtf8(utf8Path), ec))) {
        return std::nullopt;
    }
    FilePtr file = OpenFileForReading(utf8Path);
    if (!file) {
        return std::nullopt;
    }
    ContentHash hash;
    char chunk[64 * 1024];
    size_t n = 0;
    // fread returning 0 ends the loop both at the end of the file and on an error.
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        hash.Add({chunk, n});
    }
    // ferror tells the two apart, so a read error part way gives nothing instead of the hash of
    // the bytes read so far.
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    return hash.Text();
}

} // namespace softkey
