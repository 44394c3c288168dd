// Acts on a folder for the tests of its watch: files written, kept open, closed, moved in
// and out, folders made, removed and swapped, one act between two waits.
#pragma once

#include "TestSupport.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace softkey::test {

// What a test does to the ink folder between two waits.
enum Act {
    WRITE,     // opens a file for writing (truncating it) and writes to it, keeping it open
    CLOSE,     // closes it
    WRITE_ALL, // writes a file whole and closes it
    MOVE_IN,   // writes a file whole outside the folder and moves it in
    RENAME,    // renames path to the second path
    REMOVE,    // removes path, a file or a folder with all it holds
    MAKE,      // makes a folder
    SWAP,      // swaps the names of path and the second path
};

struct Step {
    Act act;
    const char* path; // under the test's folder
    const char* to = nullptr;
};

// Carries out the acts, keeping files open between them.
class Hand {
public:
    void Do(const Step& step)
    {
        switch (step.act) {
        case WRITE:
            open[step.path].open(PathOf(step.path), std::ios::binary | std::ios::trunc);
            open[step.path] << "ink bytes" << std::flush;
            break;
        case CLOSE:
            open.erase(step.path);
            break;
        case WRITE_ALL:
            WriteFile(PathOf(step.path), "ink bytes");
            break;
        case MOVE_IN:
            std::filesystem::create_directories("outside");
            WriteFile("outside/moved", "ink bytes");
            std::filesystem::rename("outside/moved", PathOf(step.path));
            break;
        case RENAME:
            std::filesystem::rename(PathOf(step.path), PathOf(step.to));
            break;
        case REMOVE:
            std::filesystem::remove_all(PathOf(step.path));
            break;
        case MAKE:
            std::filesystem::create_directories(PathOf(step.path));
            break;
        case SWAP:
            std::filesystem::rename(PathOf(step.path), "swapping");
            std::filesystem::rename(PathOf(step.to), PathOf(step.path));
            std::filesystem::rename("swapping", PathOf(step.to));
            break;
        }
    }

private:
    std::map<std::string, std::ofstream> open;
};

} // namespace softkey::test
