// The manifest a notebook keeps in its site folder: for each ink file its size, time and
// content hash, what became of it and what the index shows of it, and the hash of the
// page as it was written; and the hash of the layout and options the pages were made
// with. An update reads it to convert only what changed, and never overwrites a page
// whose bytes differ from those it recorded.
#pragma once

#include "picture/PictureGeometry.h"
#include "platform/ByteSink.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace softkey {

enum EntryState {
    ENTRY_CONVERTED, // its page is written
    ENTRY_INVALID,   // no ink file, or one that cannot be read: listed as such, no page
    ENTRY_FAILED,    // its page could not be written (or was not, to keep the user's page)
};

struct ManifestEntry {
    std::string ink; // the ink file's path under the ink folder, names joined by '/'
    uint64_t size = 0;
    int64_t mtime = 0;
    std::string inkHash; // empty for a file that is no ink file
    EntryState state = ENTRY_INVALID;
    std::string pageHash;   // of the page as last written; empty when none was
    std::string headerHash; // of the header block in it
    int pictures = 0;       // how many pictures the page has, numbered from 1
    PictureSize firstPicture;
    std::string title; // the page's first typed line, or empty
    std::string text;  // everything typed on it

    bool operator==(const ManifestEntry&) const = default;
};

struct Manifest {
    std::string settings; // the hash of the layout and the options
    std::vector<ManifestEntry> entries;

    bool operator==(const Manifest&) const = default;
};

// Writes the manifest as the file holds it, a line at a time: UTF-8 lines, tab-separated
// fields, with backslash, tab, CR and LF escaped in text fields. False when out failed.
bool WriteManifest(const Manifest& manifest, IByteSink& out);

// The manifest the stream holds, read a line at a time; nothing when it is not one
// (another program's file, a manifest of another version, a damaged line).
std::optional<Manifest> ReadManifest(std::istream& in);

} // namespace softkey
