// A deterministic corpus of ink files for the benchmark: pages that mix typing on the
// key sheet with handwriting of real size, and one group that spans the whole sheet.
#pragma once

#include "keyboard/KeyLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace softkey::bench {

struct CorpusFile {
    std::string name;  // page001.ink ...
    std::string bytes; // the whole ink file
};

// pageCount pages made from the seed: runs of key taps and swipes on the layout's keys,
// and one to three handwriting groups of one to three lines of characters, a few
// thousand points a page.
std::vector<CorpusFile> MakeCorpus(const CKeyLayout& layout, int pageCount, uint32_t seed);

// One handwriting group from corner to corner of the sheet (about 20000 x 20000 sheet
// units: as many pixels at divisor 1).
CorpusFile MakeWholeSheetFile(uint32_t seed);

} // namespace softkey::bench
