// The plan of a notebook's update, from files and a manifest described in a table: what
// stays, what gets a new time only, what is converted, what goes, what waits and what is
// told, and which files are hashed before conversion. No file is read.
#include "notebook/UpdatePlan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace softkey {
namespace {

// A file of the ink folder as the table gives it: its name, size and time; "!" before the
// name gives it an error (a link to nothing), "~" says it is still being written.
struct File {
    std::string name;
    uint64_t size = 10;
    int64_t time = 100;
};

// An old manifest entry: ink file, size, time, state and the hash of its content.
struct Old {
    std::string ink;
    uint64_t size = 10;
    int64_t time = 100;
    EntryState state = ENTRY_CONVERTED;
    std::string hash = "h1";
};

// What the probe answers: each file's content, "x" for none, "?" for one that cannot be
// read, else the hash of an ink file; the entries an interrupted update disturbed.
class TableProbe final : public IUpdateProbe {
public:
    std::map<std::string, std::string> contents;
    std::set<std::string> disturbed;
    std::set<std::string> unsettled;
    std::vector<std::string> hashed; // the files whose hash was asked, in order

    InkFileIdentity Identify(const std::string& relative, bool withHash) override
    {
        const auto found = contents.find(relative);
        const std::string content = found == contents.end() ? "h1" : found->second;
        InkFileIdentity identity;
        if (content == "x") {
            identity.kind = KIND_NOT_INK;
        } else if (content == "?") {
            identity.kind = KIND_UNREADABLE;
            identity.reason = "locked";
        } else {
            identity.kind = KIND_INK;
            if (withHash) {
                identity.hash = content;
                hashed.push_back(relative);
            }
        }
        return identity;
    }
    bool Disturbed(const ManifestEntry& entry) override { return disturbed.contains(entry.ink); }
    bool Settled(const FolderFile& file) override { return !unsettled.contains(file.relative); }
};

// The plan in words: each new entry as "ink:how" (kept, touched, convert, invalid or
// listed: an entry without state change, for a file that cannot be opened), then
// "remove ink" (with " there" when its ink file is still there), each notice as
// "kind ink", "waiting N" and "hashed ink,...".
std::vector<std::string> Describe(const UpdatePlan& plan, const std::vector<Old>& olds, const TableProbe& probe)
{
    std::vector<std::string> words;
    std::set<size_t> converting;
    for (const PlannedConversion& c : plan.convert) {
        converting.insert(c.entry);
    }
    for (size_t i = 0; i < plan.entries.size(); ++i) {
        const ManifestEntry& entry = plan.entries[i];
        std::string how;
        if (converting.contains(i)) {
            how = "convert";
        } else if (entry.state == ENTRY_INVALID && entry.size == 0) {
            how = "listed";
        } else if (entry.state == ENTRY_INVALID) {
            how = "invalid";
        } else {
            how = "kept";
            for (const Old& old : olds) {
                if (old.ink == entry.ink && FileTime{old.time, 0} != entry.mtime) {
                    how = "touched";
                }
            }
        }
        words.push_back(entry.ink + ":" + how);
    }
    for (const PlannedRemoval& removal : plan.remove) {
        words.push_back("remove " + removal.entry->ink + (removal.inkThere ? " there" : ""));
    }
    for (const PlanNotice& notice : plan.notices) {
        const char* kind = notice.kind == PlanNotice::NAME_REFUSED ? "refused"
                           : notice.kind == PlanNotice::NOT_INK    ? "not-ink"
                                                                   : "unopened";
        words.push_back(std::string(kind) + " " + notice.ink);
    }
    if (plan.waiting > 0) {
        words.push_back("waiting " + std::to_string(plan.waiting));
    }
    if (!probe.hashed.empty()) {
        std::string hashed = "hashed";
        for (const std::string& name : probe.hashed) {
            hashed += (hashed.size() > 6 ? "," : " ") + name;
        }
        words.push_back(hashed);
    }
    return words;
}

TEST(UpdatePlan, DecidesFromTheFilesAndTheManifest)
{
    struct Case {
        const char* name;
        std::vector<Old> old;
        std::vector<File> files;
        std::map<std::string, std::string> contents;
        PlanRules rules;
        std::vector<std::string> expected;
        std::set<std::string> disturbed = {};
    } cases[] = {
        {"a new file is converted, its content hashed as it is read", {}, {{"a.ink"}}, {}, {}, {"a.ink:convert"}},
        {"a file of the same size and time stays", {{"a.ink"}}, {{"a.ink"}}, {}, {}, {"a.ink:kept"}},
        {"a file whose page could not be written is tried again",
         {{"a.ink", 10, 100, ENTRY_FAILED}},
         {{"a.ink"}},
         {},
         {},
         {"a.ink:convert"}},
        {"the same content with a new time gets a new header",
         {{"a.ink"}},
         {{"a.ink", 10, 200}},
         {},
         {false, true},
         {"a.ink:touched", "hashed a.ink"}},
        {"... but is written again where pages have no header",
         {{"a.ink"}},
         {{"a.ink", 10, 200}},
         {},
         {false, false},
         {"a.ink:convert"}},
        {"a new content is converted",
         {{"a.ink"}},
         {{"a.ink", 12, 200}},
         {{"a.ink", "h2"}},
         {false, true},
         {"a.ink:convert", "hashed a.ink"}},
        {"new settings convert everything, hashing nothing first",
         {{"a.ink"}, {"b.ink", 10, 100, ENTRY_INVALID, ""}},
         {{"a.ink"}, {"b.ink"}},
         {{"b.ink", "x"}},
         {true, true},
         {"a.ink:convert", "b.ink:invalid", "not-ink b.ink"}},
        {"a page an interrupted update changed is written again",
         {{"a.ink"}},
         {{"a.ink"}},
         {},
         {},
         {"a.ink:convert"},
         {"a.ink"}},
        {"the page of a file gone goes, told as removed",
         {{"a.ink"}, {"b.ink"}},
         {{"b.ink"}},
         {},
         {},
         {"b.ink:kept", "remove a.ink"}},
        {"a file that is no ink file any more loses its page, its ink file still there",
         {{"a.ink"}},
         {{"a.ink", 5, 200}},
         {{"a.ink", "x"}},
         {false, true},
         {"a.ink:invalid", "remove a.ink there", "not-ink a.ink"}},
        {"a file not named as ink that is none is no entry",
         {},
         {{"notes.txt"}, {"scan.ink"}},
         {{"notes.txt", "x"}, {"scan.ink", "?"}},
         {},
         {"scan.ink:invalid", "unopened scan.ink"}},
        {"a name no record can hold is refused; one that is no ink file and not so named is passed over",
         {},
         {{"a\\b.ink"}, {"c\nd"}, {"e\tf.txt"}},
         {{"c\nd", "h3"}, {"e\tf.txt", "x"}},
         {},
         {"refused a\\b.ink", "refused c\nd"}},
        {"a file that cannot be looked at is listed, its old page going",
         {{"a.ink"}},
         {{"!a.ink", 0, 0}},
         {},
         {},
         {"a.ink:listed", "remove a.ink there", "unopened a.ink"}},
        {"a file still being written waits, its old entry staying",
         {{"a.ink"}},
         {{"~a.ink", 20, 300}, {"~b.ink"}},
         {},
         {},
         {"a.ink:kept", "waiting 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ManifestEntry> old;
        for (const Old& o : c.old) {
            ManifestEntry entry;
            entry.ink = o.ink;
            entry.size = o.size;
            entry.mtime = {o.time, 0};
            entry.state = o.state;
            entry.inkHash = o.hash;
            old.push_back(entry);
        }
        TableProbe probe;
        probe.contents = c.contents;
        probe.disturbed = c.disturbed;
        std::vector<FolderFile> files;
        for (const File& f : c.files) {
            FolderFile file;
            file.relative = f.name;
            if (f.name[0] == '!') {
                file.relative = f.name.substr(1);
                file.error = std::make_error_code(std::errc::no_such_file_or_directory);
            } else if (f.name[0] == '~') {
                file.relative = f.name.substr(1);
                probe.unsettled.insert(file.relative);
            }
            file.size = f.size;
            file.mtime = {f.time, 0};
            files.push_back(file);
        }
        const UpdatePlan plan = PlanUpdate(files, old, c.rules, probe);
        EXPECT_EQ(Describe(plan, c.old, probe), c.expected);
    }
}

// What a stop or a conversion puts back is the old entry: the plan points into the old
// manifest, whose entries it did not keep stay where they were.
TEST(UpdatePlan, ConversionsPointAtTheirOldEntries)
{
    std::vector<ManifestEntry> old(2);
    old[0].ink = "a.ink";
    old[0].state = ENTRY_CONVERTED;
    old[0].pageHash = "page-a";
    old[1].ink = "b.ink";
    old[1].state = ENTRY_CONVERTED;
    TableProbe probe;
    FolderFile a;
    a.relative = "a.ink";
    a.size = 1;
    FolderFile b;
    b.relative = "b.ink";
    const UpdatePlan plan = PlanUpdate({a, b}, old, {}, probe);
    ASSERT_EQ(plan.convert.size(), 1u);
    EXPECT_EQ(plan.convert[0].was, &old[0]);
    EXPECT_EQ(plan.entries[plan.convert[0].entry].pageHash, "page-a") << "its files stay known until replaced";
    EXPECT_EQ(plan.entries[plan.convert[0].entry].state, ENTRY_FAILED);
    EXPECT_EQ(plan.taken, 1u);
}

} // namespace
} // namespace softkey
