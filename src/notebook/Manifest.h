// The manifest a notebook keeps in its folder (the site's, or the Markdown notes'): for
// each ink file its size, time and content hash, what became of it and what the index
// shows of it, and the hashes of its page and pictures as they were written; the hash of
// the layout and options the pages were made with, of the index as written, and the
// folders the notebook made. An update reads it to convert only what changed, and
// replaces or removes only files whose bytes are those it recorded.
//
// What the file holds is read like any file from outside: an entry whose path could lead
// anywhere but into the notebook's folder, or whose numbers are out of range, is passed
// over with a warning.
#pragma once

#include "notebook/ManifestFields.h"
#include "notebook/ManifestNames.h"
#include "notebook/NotebookFiles.h"
#include "picture/HandwritingPicture.h"
#include "picture/PictureGeometry.h"
#include "platform/ByteSink.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace softkey {

// The hashes of an entry's pictures, 1, 2, ... as written, held one after another in one
// string (a manifest holds thousands of them).
class HashList {
public:
    static constexpr size_t DIGITS = 64;

    HashList() = default;
    HashList(std::initializer_list<std::string_view> hashes)
    {
        for (const std::string_view hash : hashes) {
            push_back(hash);
        }
    }
    size_t size() const { return digits.size() / DIGITS; }
    bool empty() const { return digits.empty(); }
    std::string_view operator[](size_t i) const { return std::string_view(digits).substr(i * DIGITS, DIGITS); }
    void push_back(std::string_view hash) { digits.append(hash); }
    void clear() { digits.clear(); }

    bool operator==(const HashList&) const = default;

private:
    std::string digits;
};

struct ManifestEntry {
    std::string ink; // the ink file's path under the ink folder, names joined by '/'
    uint64_t size = 0;
    FileTime mtime;
    std::string inkHash; // empty for a file that is no ink file
    EntryState state = ENTRY_INVALID;
    std::string pageHash;   // of the page as last written; empty when none was
    std::string headerHash; // of the header block in it (HeaderHash)
    int pictures = 0;       // how many pictures the page has, numbered from 1
    PictureSize firstPicture;
    std::string title; // the page's first typed line, or empty
    std::string text;  // everything typed on it
    PictureFormat pictureFormat = PICTURE_SVG;
    HashList pictureHashes;

    bool operator==(const ManifestEntry&) const = default;
};

struct Manifest {
    ManifestKind kind = MANIFEST_SITE;
    std::string settings;             // the hash of the layout and the options
    std::string indexHash;            // of the index as written; empty when it was not
    uint64_t indexSize = 0;           // and its size
    std::vector<std::string> folders; // the folders the notebook made, sorted
    std::vector<ManifestEntry> entries;
    // Read from a manifest of the first version, whose hashes (of 16 digits) told changes
    // apart but prove nothing: its pages are known by them only to be written anew.
    bool firstVersion = false;

    bool operator==(const Manifest&) const = default;
};

// The most pictures a page can have: each needs a sample of the ink file.
constexpr int MAX_PAGE_PICTURES = 65000;

// Writes the manifest as the file holds it, a line at a time: UTF-8 lines, tab-separated
// fields, with backslash, tab, CR and LF escaped in text fields. False when out failed.
bool WriteManifest(const Manifest& manifest, IByteSink& out);

// Told of a line of the manifest that was passed over: its number (from 1) and why.
using ManifestWarning = std::function<void(size_t line, std::string_view why)>;

// The manifest the stream holds, read a line at a time; nothing when it is not one
// (another program's file, a manifest of a later version). Lines that are damaged or
// name paths that could leave the folder are passed over, each told to warn.
// stop is asked every few thousand lines: true ends the reading with nothing.
std::optional<Manifest> ReadManifest(std::istream& in, const ManifestWarning& warn = {},
                                     const std::function<bool()>& stop = {});

// The kind of manifest the stream holds, from its first lines, without reading its
// entries; nothing when it is none, or of the first version, which did not say.
std::optional<ManifestKind> ManifestKindOf(std::istream& in);

} // namespace softkey
