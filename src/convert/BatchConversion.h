// The conversion run over every listed ink file, shared by the window and the
// command line.
#pragma once

#include "convert/PageDestination.h"
#include "keyboard/KeyLayout.h"
#include "page/HtmlPageWriter.h"
#include "platform/Platform.h"
#include "strokes/StrokePage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace softkey {

enum RowState {
    ROW_NOT_CONVERTED,
    ROW_CONVERTED,
    ROW_CANCELLED,
    ROW_INVALID, // not an ink file, or it cannot be read
    ROW_FAILED,  // the page writer failed after telling the user why
};

// The text the list shows for a state.
const char* GetStateText(RowState state);

// Whether a row in state still waits for its page: not converted yet, cancelled or
// failed. A converted row has its page, and an invalid one cannot give one.
bool StillToConvert(RowState state);

// One row of the conversion list.
struct ConversionRow {
    std::string inkPath; // full path of the ink file
    RowState state = ROW_NOT_CONVERTED;
    std::string pagePath; // full path of the page written for it; empty until then
};

// An ink file read as a page: its strokes on a copy of layout, whose key grid four corner
// taps at the start may fit anew.
struct ReadPage {
    std::unique_ptr<CStrokePage> page; // null when the file could not be read
    std::string baseName;              // the name its page is proposed under
};

// Reads the ink file at inkPath for the conversion and for the view of what a file was
// read as. A file that is no ink file or cannot be read gives no page, after the reader
// told messages why, naming the file.
ReadPage ReadStrokePage(const std::string& inkPath, const CKeyLayout& layout, IMessages& messages);
// The same, giving in contentHash the hash of the bytes read (empty when none was read).
ReadPage ReadStrokePage(const std::string& inkPath, const CKeyLayout& layout, IMessages& messages,
                        std::string& contentHash);

// Slot i belongs to row i of the last run: a page, or null for a file not read.
using PageArray = std::vector<std::unique_ptr<CStrokePage>>;

struct ConversionHooks {
    std::function<void(size_t row)> rowStarted;  // the window selects and repaints the row
    std::function<void(size_t row)> rowFinished; // the command line reports the row
    // Each page is released right after rowFinished (its slot becomes null), keeping only
    // the layout the next page starts from, so that a long run holds one page at a time.
    // The command line asks for it; the window keeps its pages.
    bool releasePages = false;
    // Only the rows StillToConvert are read and written; the others keep their state and
    // page, get a null slot and are not reported.
    bool onlyRowsStillToConvert = false;
    // After the first save question that was cancelled while rows remain, asks once
    // whether to cancel the rest too; if so, they are cancelled without being read.
    bool offerToCancelTheRest = false;
};

// Converts every row in order. Without rows, tells the user there is nothing to convert
// and returns false, leaving the pages of the last run. Otherwise the pages of the last
// run are deleted first. Each page starts from a copy of the layout as the page before
// it in the same run left it, so a key grid re-fitted in one file holds for the files
// after it. Every page is written as options say where destination places it, into its
// folder, which is made when it is missing. A converted row whose save question is
// cancelled keeps its state and page. Messages and questions go to platform, which also
// hears of each page written. Before it returns, what the run wrote is flushed to the
// disk.
bool ConvertFiles(std::vector<ConversionRow>& rows, const CKeyLayout& layout, PageArray& pages, IPlatform& platform,
                  IPageDestination& destination, const ConversionHooks& hooks = {}, const PageOptions& options = {});

void ClearPages(PageArray& pages);

// The stem a page's picture folder and pictures (and its overlay) are named after: the
// page's file name up to its first dot, so my.notes.htm gives my.
std::string PageStem(const std::string& pagePath);

} // namespace softkey
