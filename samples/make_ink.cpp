// softkey-make-ink: writes a notepad ink file from a text description of pen strokes.
//
// Usage: softkey-make-ink LAYOUT.skb DESCRIPTION.txt OUT.ink
//
// The commands of a description are listed in InkDescription.cpp.
#include "InkDescription.h"
#include "keyboard/KeyLayout.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"

#include <iostream>
#include <memory>
#include <string>

namespace softkey {
namespace {

int Main(int argc, char** argv)
{
    // Exit code 2 marks a wrong argument count; every read, layout, description or write failure
    // returns 1.
    if (argc != 4) {
        std::cerr << "usage: softkey-make-ink LAYOUT.skb DESCRIPTION.txt OUT.ink\n";
        return 2;
    }
    std::string layoutText;
    std::string description;
    if (!ReadWholeFile(argv[1], layoutText)) {
        std::cerr << "softkey-make-ink: cannot read " << argv[1] << "\n";
        return 1;
    }
    if (!ReadWholeFile(argv[2], description)) {
        std::cerr << "softkey-make-ink: cannot read " << argv[2] << "\n";
        return 1;
    }
    auto layout = std::make_unique<CKeyLayout>();
    layout->LoadFromText(layoutText, true);
    // A layout with no keys is rejected here, before any description is read, since a key command
    // could never find a key.
    if (layout->keyCount == 0) {
        std::cerr << "softkey-make-ink: " << argv[1] << " holds no keys\n";
        return 1;
    }

    std::string bytes;
    try {
        // The description may open with corner taps, which re-fit this layout in place before the
        // key strokes that follow aim at it.
        bytes = WriteInkFromDescription(*layout, description);
    } catch (const DescriptionError& e) {
        // The error text already names the description line, so only the file path is prefixed.
        std::cerr << argv[2] << ": " << e.what() << "\n";
        return 1;
    }

    // Nothing is written until the whole description has become bytes, so a description error
    // never creates or replaces OUT.ink.
    const std::error_code error =
        WriteFileAtomically(argv[3], REPLACE_EXISTING, [&](IByteSink& out) { return out.Write(bytes); });
    if (error) {
        std::cerr << "softkey-make-ink: " << WithReason(std::string("cannot write ") + argv[3], error) << "\n";
        return 1;
    }
    return 0;
}

} // namespace
} // namespace softkey

int main(int argc, char** argv)
{
    return softkey::Main(argc, argv);
}
