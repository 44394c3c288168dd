// The journal of an update under way. Before a file of the notebook takes its name, the
// name and the hash of its bytes are added to it; before a folder is made, the folder's
// name. An update that ends writes its manifest and then removes the journal; one that was
// stopped part way (killed, a power cut, a full disk) leaves it, and the next update
// knows from it which files and folders were its own, so that it can finish the work:
// replace or remove them as a clean build would, never a file of the user's.
#pragma once

#include "notebook/Manifest.h"

#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace softkey {

inline constexpr const char* JOURNAL_FILE = ".notebook-journal";

// What a journal says, its paths relative to the notebook's folder.
struct JournalRecords {
    std::map<std::string, std::set<std::string>> files; // each file's hashes as written
    std::set<std::string> folders;                      // made by the notebook
};

// The records the stream holds, each line read like the manifest's (a line cut short by
// the interruption, or one naming a path that leads out of the folder, is passed over
// and told to warn); nothing when it is no journal, or when stop (asked every few thousand
// lines) said so.
std::optional<JournalRecords> ReadJournal(std::istream& in, const ManifestWarning& warn = {},
                                          const std::function<bool()>& stop = {});

// Adds records to the journal file, each with one write, so that a kill never leaves
// half of one but the last.
class JournalWriter {
public:
    JournalWriter() = default;
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Opens utf8Path to add to it (made when missing, never through a link). False when
    // it cannot be (Error() says why).
    bool Open(const std::string& utf8Path);
    bool IsOpen() const { return fd >= 0; }
    // False when the record could not be written: the file or folder must not be placed.
    bool File(const std::string& relative, const std::string& hash);
    // Several files' records in one write.
    bool Files(const std::vector<std::pair<std::string, std::string>>& records);
    bool Folder(const std::string& relative);
    void Close();
    std::error_code Error() const { return error; }

private:
    bool Add(const std::string& line);
    int fd = -1;
    std::error_code error;
};

} // namespace softkey
