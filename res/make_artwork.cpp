// softkey-make-artwork: draws the window's bitmaps, backgrounds and icon.
//
// Usage: softkey-make-artwork REPO_ROOT
//
// Writes res/bitmaps/NNN.bmp, res/icon-N.png (16 to 256 pixels), data/skin.bmp and
// data/skinsetup.bmp under REPO_ROOT. The two backgrounds picture
// the keyboard sheet of data/softKB.skb, read by the core's own loader, so regenerate
// after changing the default sheet. The outputs are committed; nothing runs this at
// build time. Every drawing is fixed (no clock, no randomness), so a rerun on one
// machine gives the same bytes; another machine's font rasteriser may move a few
// grey levels, which is why the committed files, not this program, are the release.
#include "ArtworkFiles.h"
#include "ArtworkStyle.h"
#include "Controls.h"
#include "SheetPictures.h"
#include "app/Artwork.h"
#include "keyboard/KeyLayout.h"

#include <QGuiApplication>

#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace softkey::art {
namespace {

namespace fs = std::filesystem;

fs::path BitmapPath(const fs::path& root, int id)
{
    return root / "res" / "bitmaps" / (std::to_string(id) + ".bmp");
}

void MakeEverything(const fs::path& root)
{
    for (const BitmapId id : {IDB_EXIT, IDB_HELP, IDB_SETTINGS, IDB_CONVERT, IDB_REMOVE, IDB_EDIT, IDB_SETUP_CANCEL,
                              IDB_SAVE, IDB_CONFIRM, IDB_EDIT_CANCEL}) {
        const Bitmap& button = FindBitmap(id);
        WriteBmp24(MakeButton(button.width, button.height, QString::fromUtf8(button.text)), BitmapPath(root, id));
    }

    const std::array<std::pair<BitmapId, Mark>, 3> gestureMarks{
        {{IDB_MARK_TAP, Mark::Tap}, {IDB_MARK_UP, Mark::Rising}, {IDB_MARK_DOWN, Mark::Falling}}};
    for (const auto& [id, mark] : gestureMarks) {
        WriteBmp24(MakeMarkPicture(FindBitmap(id).width, FindBitmap(id).height, mark), BitmapPath(root, id));
    }

    const std::array<const char*, 3> modes{"ひら", "カナ", "半角"};
    const std::array<Mark, 3> marks{Mark::Tap, Mark::Rising, Mark::Falling};
    const std::array<const char*, 3> captions{"タップ", "下→上", "上→下"};
    int id = IDB_HEADER_FIRST;
    for (const char* mode : modes) {
        for (size_t g = 0; g < marks.size(); ++g) {
            const Bitmap& header = FindBitmap(id);
            WriteBmp24(MakeHeader(header.width, header.height, QString::fromUtf8(mode), marks[g],
                                  QString::fromUtf8(captions[g])),
                       BitmapPath(root, id));
            ++id;
        }
    }

    for (const BitmapId label : {IDB_MODE_HIRAGANA, IDB_MODE_KATAKANA, IDB_MODE_HANKAKU}) {
        const Bitmap& bitmap = FindBitmap(label);
        WriteBmp24(MakeModeLabel(bitmap.width, bitmap.height, QString::fromUtf8(bitmap.text)), BitmapPath(root, label));
    }

    // The sizes of the desktop's icon theme (hicolor), from the menu's 16 up.
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        WritePng(MakeIcon(size), root / "res" / ("icon-" + std::to_string(size) + ".png"));
    }

    const std::string sheet = ReadBytes(root / "data" / KEY_FILE_NAME);
    auto layout = std::make_unique<CKeyLayout>();
    layout->LoadFromText(sheet, false); // the sheet as printed, before any shift
    if (layout->keyCount == 0) {
        throw std::runtime_error("no keys in " + (root / "data" / KEY_FILE_NAME).string());
    }
    WriteBmp24(MakeMainSkin(*layout), root / "data" / MAIN_SKIN.file);
    WriteBmp24(MakeSetupSkin(*layout), root / "data" / SETUP_SKIN.file);
}

} // namespace
} // namespace softkey::art

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: softkey-make-artwork REPO_ROOT\n");
        return 2;
    }
    // No display is needed, and the offscreen platform draws the same on every run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        softkey::art::g_family = softkey::art::PickFamily();
        softkey::art::MakeEverything(std::filesystem::path(argv[1]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "softkey-make-artwork: %s\n", error.what());
        return 1;
    }
    return 0;
}
