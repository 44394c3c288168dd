// Writing a notebook's manifest, a line at a time.
#include "notebook/Manifest.h"

namespace softkey {

using manifest_fields::FIRST_LINE;
using manifest_fields::TimeText;

// The kind, settings, index and folder lines go out together in one write, and then each entry is
// written as its own line, so a failed write stops at that line; folders are written in the order
// the manifest holds them.
bool WriteManifest(const Manifest& manifest, IByteSink& out)
{
    std::string line = std::string(FIRST_LINE) + "\nkind\t" + ManifestKindName(manifest.kind) + "\nsettings\t" +
                       EscapeField(manifest.settings) + "\nindex\t" + manifest.indexHash + "\t" +
                       std::to_string(manifest.indexSize) + "\n";
    for (const std::string& folder : manifest.folders) {
        line += "folder\t" + EscapeField(folder) + "\n";
    }
    if (!out.Write(line)) {
        return false;
    }
    for (const ManifestEntry& e : manifest.entries) {
        // There are fifteen fields, in the order ReadEntry reads them by index. Hashes, numbers
        // and names of states and formats are written unescaped; the ink path, title and text are
        // escaped.
        line = "entry\t" + EscapeField(e.ink) + "\t" + std::to_string(e.size) + "\t" + TimeText(e.mtime) + "\t" +
               e.inkHash + "\t" + EntryStateName(e.state) + "\t" + e.pageHash + "\t" + e.headerHash + "\t" +
               std::to_string(e.pictures) + "\t" + std::to_string(e.firstPicture.width) + "\t" +
               std::to_string(e.firstPicture.height) + "\t" + EscapeField(e.title) + "\t" + EscapeField(e.text) + "\t" +
               PictureFormatName(e.pictureFormat) + "\t";
        // The picture hashes are joined by commas, so an entry with no pictures ends in an empty
        // field.
        for (size_t i = 0; i < e.pictureHashes.size(); ++i) {
            line += i > 0 ? "," : "";
            line += e.pictureHashes[i];
        }
        line += "\n";
        if (!out.Write(line)) {
            return false;
        }
    }
    return true;
}

} // namespace softkey
