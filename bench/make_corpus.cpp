// Writes the benchmark corpus as ink files.
//   softkey-make-corpus LAYOUT.skb OUTPUT_FOLDER [PAGES]   (PAGES defaults to 300)
// The folder gets page001.ink ... and whole-sheet.ink.
#include "Corpus.h"

#include "platform/Files.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// The two seeds, 2026 for the pages and 7 for the whole sheet, are the ones softkey-bench uses, so
// these files hold the same bytes that the benchmark makes in memory. Exit code 2 means wrong
// usage and 1 means a file could not be read or written.
int main(int argc, char** argv)
{
    using namespace softkey;
    if (argc < 3) {
        std::fprintf(stderr, "usage: softkey-make-corpus LAYOUT.skb OUTPUT_FOLDER [PAGES]\n");
        return 2;
    }
    std::string layoutText;
    if (!ReadWholeFile(argv[1], layoutText)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    CKeyLayout layout;
    layout.LoadFromText(layoutText, true);
    // A PAGES that is not a number gives 0 through atoi, and then only whole-sheet.ink is written.
    const int pages = argc > 3 ? std::atoi(argv[3]) : 300;
    std::vector<bench::CorpusFile> files = bench::MakeCorpus(layout, pages, 2026);
    files.push_back(bench::MakeWholeSheetFile(7));
    // Nested folders are created as needed, so OUTPUT_FOLDER does not have to exist yet.
    std::filesystem::create_directories(PathFromUtf8(argv[2]));
    for (const bench::CorpusFile& file : files) {
        const std::string path = std::string(argv[2]) + "/" + file.name;
        FilePtr out = OpenFile(path, "wb");
        // A failed open and a short write are treated alike, and the first such file stops the
        // program.
        if (!out || std::fwrite(file.bytes.data(), 1, file.bytes.size(), out.get()) != file.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("wrote %zu files into %s\n", files.size(), argv[2]);
    return 0;
}
