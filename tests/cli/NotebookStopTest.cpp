// A watching notebook run in-process, ended by the stop it was given: the stop belongs to
// the run, so the one that ended a run does not end the next.
#include "CommandTestSupport.h"
#include "notebook/NotebookFixture.h"

#include "cli/NotebookCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <sstream>
#include <thread>

namespace softkey {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class NotebookStop : public test::CommandFolder {
protected:
    void SetUp() override
    {
        test::CommandFolder::SetUp();
        test::WriteNotebookFolder();
    }
};

// Whether the file came to be within a generous while, looked for every 20 milliseconds.
bool Appears(const fs::path& file)
{
    for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
        if (fs::exists(file)) {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return fs::exists(file);
}

// Two watching runs one after the other, each into a site of its own: each goes on
// watching after its first update (an ink file written then gets its page) until its
// stop is set, and then ends with status 0.
TEST_F(NotebookStop, AWatchingRunEndsWhenItsOwnStopIsSet)
{
    for (const std::string n : {"1", "2"}) {
        SCOPED_TRACE(n);
        const auto parsed = ParseNotebookCommand({"--watch", "-q", "ink", "site" + n});
        ASSERT_TRUE(std::holds_alternative<NotebookOptions>(parsed));
        std::atomic<bool> stop{false};
        std::ostringstream out;
        std::ostringstream err;
        CommandStreams streams{out, err};
        std::future<int> run = std::async(
            std::launch::async, [&] { return RunNotebookUntil(std::get<NotebookOptions>(parsed), streams, stop); });
        EXPECT_TRUE(Appears("site" + n + "/index.html"));
        test::WriteFile("ink/late" + n + ".ink", test::TypedInk({test::KEY_TEA}));
        EXPECT_TRUE(Appears("site" + n + "/late" + n + ".ink.html"));
        stop = true;
        ASSERT_EQ(run.wait_for(20s), std::future_status::ready);
        EXPECT_EQ(run.get(), 0) << err.str();
    }
}

} // namespace
} // namespace softkey
