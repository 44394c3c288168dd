// Making and recognising the names of temporaries.
#include "platform/TemporaryNames.h"

#include <atomic>
#include <chrono>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace softkey {

namespace {

int ProcessNumber()
{
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

} // namespace

std::string TemporaryName()
{
    static std::atomic<unsigned> counter{0};
    // The counter keeps names of one process apart, and the clock's upper 16 bits vary the number
    // between runs: counter 3 and clock 0x12345678 give 3 ^ 0x12340000 = 305397763, so
    // .softkey-4242-305397763.tmp for process 4242.
    const auto clock = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    return ".softkey-" + std::to_string(ProcessNumber()) + "-" +
           std::to_string(counter.fetch_add(1) ^ (clock & 0xffff0000u)) + ".tmp";
}

bool IsTemporaryName(std::string_view name)
{
    constexpr std::string_view start = ".softkey-";
    constexpr std::string_view end = ".tmp";
    // Strictly longer than both ends together, so at least one character lies between them:
    // .softkey-.tmp is refused.
    if (name.size() <= start.size() + end.size() || name.substr(0, start.size()) != start ||
        name.substr(name.size() - end.size()) != end) {
        return false;
    }
    const std::string_view middle = name.substr(start.size(), name.size() - start.size() - end.size());
    // Only the characters are checked, not the shape, so a middle such as 1--2 is accepted too.
    return middle.find_first_not_of("0123456789-") == std::string_view::npos;
}

} // namespace softkey
