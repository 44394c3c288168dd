// The index of a notebook: its entries newest first under day headings, each with its
// title, time, a small picture and the start of its text, and a search box that filters
// them over their whole typed text from a file:// URL, with nothing loaded from elsewhere.
#pragma once

#include "notebook/Manifest.h"
#include "picture/HandwritingPicture.h"
#include "platform/ByteSink.h"

#include <string>
#include <vector>

namespace softkey {

// The entries in the index's order: newest ink file first, then by path.
std::vector<const ManifestEntry*> IndexOrder(const std::vector<ManifestEntry>& entries);

// The title an entry shows, on the index and on its page: its first typed line, else the
// ink file's name.
std::string EntryTitle(const ManifestEntry& entry);

// Writes the index page of the ordered entries, whose pictures are in format, an entry at
// a time; false when out failed. Each entry holds the
// whole text it is found by (its path and everything typed on its page) in its
// data-search attribute; the page's script compares the search words with it after
// NFKC normalisation and case folding of both, so that full-width and half-width forms
// and upper and lower case match, and gives every entry that lacks a word the hidden
// attribute. index.html?q=WORDS opens with WORDS searched.
bool WriteIndexPage(const std::string& title, const std::vector<const ManifestEntry*>& ordered, PictureFormat format,
                    IByteSink& out);

} // namespace softkey
