// The check that stops a fuzz run when the code under test breaks one of its promises.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace softkey::fuzz {

// abort() rather than an exception or a return code: libFuzzer and the sanitizers
// treat it as a crash, print the stack and keep the input that caused it, and the
// replay program dies the same way under CTest.
[[noreturn]] inline void Fail(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace softkey::fuzz

#define FUZZ_REQUIRE(condition) \
    ((condition) ? static_cast<void>(0) : ::softkey::fuzz::Fail(#condition, __FILE__, __LINE__))
