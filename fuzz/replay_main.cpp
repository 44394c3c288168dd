// The main of a fuzz target built without libFuzzer: runs it once on each saved input named on the command line.
//
// Usage: fuzz_NAME_replay PATH...   (a file, or a folder whose files are all run)
//
// Any compiler builds it, so the corpora run in the ordinary and the sanitized test
// builds alike. A broken invariant aborts with the input's name printed just before.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace softkey {
namespace {

bool ReadInput(const std::filesystem::path& path, std::vector<char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Collects the inputs in a stable order, so that a run is the same on every machine.
bool CollectInputs(int argc, char** argv, std::vector<std::filesystem::path>& inputs)
{
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
                if (entry.is_regular_file(ec)) {
                    files.push_back(entry.path());
                }
            }
            if (ec) {
                std::fprintf(stderr, "cannot list %s: %s\n", argv[i], ec.message().c_str());
                return false;
            }
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (std::filesystem::is_regular_file(path, ec)) {
            inputs.push_back(path);
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return false;
        }
    }
    return true;
}

} // namespace
} // namespace softkey

int main(int argc, char** argv)
{
    using namespace softkey;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> inputs;
    if (!CollectInputs(argc, argv, inputs)) {
        return 2;
    }
    for (const std::filesystem::path& input : inputs) {
        std::vector<char> bytes;
        if (!ReadInput(input, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", input.string().c_str());
            return 2;
        }
        std::fprintf(stderr, "replaying %s (%zu bytes)\n", input.string().c_str(), bytes.size());
        std::fflush(stderr);
        // A buffer of exactly the input's size, so that AddressSanitizer sees a read
        // past its end as libFuzzer would.
        const std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), data.get());
        LLVMFuzzerTestOneInput(data.get(), bytes.size());
    }
    // A folder that lost its files must not pass as a clean run.
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
