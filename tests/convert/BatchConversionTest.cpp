// The conversion run: row states, page slots, the layout carried from file to file,
// cancelled and failed files, and the messages.
#include "TestSupport.h"

#include "convert/BatchConversion.h"
#include "testing/ScriptedDestination.h"
#include "testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <map>

namespace softkey {
namespace {

namespace fs = std::filesystem;
using test::InkBytes;

// A layout whose key area is x 1000..3000, y 1000..5000 in a 2 x 2 grid of keys "A" "B" / "C" "D".
void FillLayout(CKeyLayout& layout)
{
    layout.LoadFromText("\"0\",\"0\",\"2\",\"2\",\"0\",\"0\",\"10\"\n"
                        "\"2000\",\"1000\",\"3000\",\"3000\",\"A\"\n"
                        "\"2000\",\"3000\",\"3000\",\"5000\",\"B\"\n"
                        "\"1000\",\"1000\",\"2000\",\"3000\",\"C\"\n"
                        "\"1000\",\"3000\",\"2000\",\"5000\",\"D\"\n",
                        false);
}

// An ink file of taps at sheet points.
std::string Taps(std::initializer_list<std::pair<int, int>> points)
{
    InkBytes ink;
    for (auto [x, y] : points) {
        ink.TapAt(x, y);
    }
    return ink.str();
}

class BatchConversion : public testing::Test {
protected:
    void SetUp() override { FillLayout(layout); }

    void AddRow(const std::string& name, const std::string& content)
    {
        test::WriteFile(name, content);
        rows.push_back({(dir.path() / name).string(), ROW_NOT_CONVERTED, {}});
    }
    std::string Out(const std::string& name) const { return (dir.path() / "out" / name).string(); }
    std::vector<RowState> States() const
    {
        std::vector<RowState> states;
        for (const auto& row : rows) {
            states.push_back(row.state);
        }
        return states;
    }

    test::ScopedTempDir dir;
    ScriptedPlatform platform;
    ScriptedDestination destination{platform};
    CKeyLayout layout;
    std::vector<ConversionRow> rows;
    PageArray pages;
};

TEST_F(BatchConversion, NothingToConvertKeepsThePagesOfTheLastRun)
{
    AddRow("a.ink", Taps({{1500, 1500}}));
    destination.QueueSaveAnswer(std::nullopt);
    ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, destination));
    ASSERT_EQ(pages.size(), 1u);

    std::vector<ConversionRow> none;
    EXPECT_FALSE(ConvertFiles(none, layout, pages, platform, destination));
    const ShownMessage hint{"Trelvoのファイルをドラッグ＆ドロップし、変換ボタンを押してください。", MessageIcon::None};
    EXPECT_EQ(platform.messages, (std::vector<ShownMessage>{hint}));
    EXPECT_EQ(pages.size(), 1u);
    EXPECT_EQ(rows[0].state, ROW_CANCELLED);
}

TEST_F(BatchConversion, InvalidFileBetweenTwoGoodOnesLeavesAnEmptySlot)
{
    fs::create_directory("out");
    AddRow("page1.ink", Taps({{1500, 1500}}));
    AddRow("bad.ink", "not an ink file");
    AddRow("page3.old.ink", Taps({{2500, 4000}}));
    destination.QueueSaveAnswer(Out("page1.html"));
    destination.QueueSaveAnswer(Out("my.notes.htm"));
    const fs::path before = fs::current_path();

    std::vector<size_t> started, finished;
    ConversionHooks hooks{[&](size_t i) { started.push_back(i); }, [&](size_t i) { finished.push_back(i); }};
    ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, destination, hooks));

    EXPECT_EQ(States(), (std::vector<RowState>{ROW_CONVERTED, ROW_INVALID, ROW_CONVERTED}));
    EXPECT_EQ(rows[0].pagePath, Out("page1.html"));
    EXPECT_EQ(rows[1].pagePath, "");
    EXPECT_EQ(rows[2].pagePath, Out("my.notes.htm"));
    EXPECT_EQ(destination.proposedNames, (std::vector<std::string>{"page1", "page3"}));
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{
                  {"このTrelvoのインクファイルではない為、変換できません。\n" + rows[1].inkPath, MessageIcon::None}}));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[0], nullptr);
    EXPECT_EQ(pages[1], nullptr);
    EXPECT_NE(pages[2], nullptr);
    // Each page is written from its own slot: the third file typed "B".
    EXPECT_NE(test::ReadFile(Out("my.notes.htm")).find("B\r\n"), std::string::npos);
    EXPECT_NE(test::ReadFile(Out("page1.html")).find("C\r\n"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir.path() / "out" / "my.files"));
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(started, (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(finished, (std::vector<size_t>{0, 1, 2}));
}

TEST_F(BatchConversion, CancelledFileLetsTheNextOnesAsk)
{
    AddRow("a.ink", Taps({{1500, 1500}}));
    AddRow("b.ink", Taps({{1500, 1500}}));
    destination.QueueSaveAnswer(std::nullopt);
    destination.QueueSaveAnswer((dir.path() / "b.html").string());
    ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, destination));
    EXPECT_EQ(States(), (std::vector<RowState>{ROW_CANCELLED, ROW_CONVERTED}));
    EXPECT_EQ(destination.proposedNames.size(), 2u);
    EXPECT_NE(pages[0], nullptr); // a cancelled page stays in its slot
}

// A second run over a converted row whose save question is cancelled leaves the row and
// its page as they were; a run that offers it asks once, after the first cancel, whether
// to cancel the rest.
TEST_F(BatchConversion, CancelKeepsAConvertedRowAndOffersOnceToCancelTheRest)
{
    for (const char* name : {"a.ink", "b.ink", "c.ink", "d.ink"}) {
        AddRow(name, Taps({{1500, 1500}}));
    }
    const std::string page = (dir.path() / "a.html").string();
    destination.QueueSaveAnswer(page);
    std::vector<ConversionRow> first(rows.begin(), rows.begin() + 1);
    ASSERT_TRUE(ConvertFiles(first, layout, pages, platform, destination));
    rows[0] = first[0];

    struct Case {
        Answer answer;
        std::vector<RowState> states;
        size_t saveQuestions;
    } cases[] = {
        // No: every row keeps asking, and nothing asks again.
        {Answer::No, {ROW_CONVERTED, ROW_CANCELLED, ROW_CONVERTED, ROW_CANCELLED}, 4},
        // Yes: the rest are cancelled without being read.
        {Answer::Yes, {ROW_CONVERTED, ROW_CANCELLED, ROW_CANCELLED, ROW_CANCELLED}, 1},
    };
    for (const Case& c : cases) {
        std::vector<ConversionRow> run = rows;
        platform.questions.clear();
        destination.proposedNames.clear();
        destination.QueueSaveAnswer(std::nullopt);
        platform.QueueAnswer(c.answer);
        if (c.answer == Answer::No) {
            destination.QueueSaveAnswer(std::nullopt);
            destination.QueueSaveAnswer((dir.path() / "c.html").string());
            destination.QueueSaveAnswer(std::nullopt);
        }
        ConversionHooks hooks;
        hooks.offerToCancelTheRest = true;
        std::vector<size_t> finished;
        size_t askedBeforeTheFirstRow = 0; // the question comes once the row shows cancelled
        hooks.rowFinished = [&](size_t i) {
            finished.push_back(i);
            askedBeforeTheFirstRow += i == 0 ? platform.questions.size() : 0;
        };
        ASSERT_TRUE(ConvertFiles(run, layout, pages, platform, destination, hooks));
        std::vector<RowState> states;
        for (const auto& row : run) {
            states.push_back(row.state);
        }
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(run[0].pagePath, page);
        EXPECT_EQ(platform.questions, std::vector<std::string>{"残りの3件の変換もキャンセルしますか？"});
        EXPECT_EQ(destination.proposedNames.size(), c.saveQuestions);
        EXPECT_EQ(finished, (std::vector<size_t>{0, 1, 2, 3}));
        EXPECT_EQ(askedBeforeTheFirstRow, 0u);
        EXPECT_EQ(pages.size(), 4u);
    }

    // A converted row among the rest that are cancelled keeps its page too.
    std::vector<ConversionRow> convertedLast = {rows[1], rows[0]};
    destination.QueueSaveAnswer(std::nullopt);
    platform.QueueAnswer(Answer::Yes);
    ConversionHooks offer;
    offer.offerToCancelTheRest = true;
    ASSERT_TRUE(ConvertFiles(convertedLast, layout, pages, platform, destination, offer));
    EXPECT_EQ(convertedLast[0].state, ROW_CANCELLED);
    EXPECT_EQ(convertedLast[1].state, ROW_CONVERTED);
    EXPECT_EQ(convertedLast[1].pagePath, page);

    // Without the offer (the command line), a cancel asks nothing.
    platform.questions.clear();
    ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, destination));
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(States(), (std::vector<RowState>{ROW_CONVERTED, ROW_CANCELLED, ROW_CANCELLED, ROW_CANCELLED}));
}

// A run over the rows still to convert reads neither the converted rows nor the invalid
// ones; they keep their state and page and get empty slots.
TEST_F(BatchConversion, OnlyRowsStillToConvertAreReadAndWritten)
{
    AddRow("a.ink", Taps({{1500, 1500}}));
    AddRow("b.ink", Taps({{1500, 1500}}));
    AddRow("c.ink", Taps({{1500, 1500}}));
    AddRow("d.ink", Taps({{1500, 1500}}));
    AddRow("e.ink", Taps({{1500, 1500}}));
    rows[0] = {rows[0].inkPath, ROW_CONVERTED, "/pages/a.html"};
    rows[1].state = ROW_INVALID;
    rows[2].state = ROW_CANCELLED;
    rows[3].state = ROW_FAILED;
    for (const char* page : {"c.html", "d.html", "e.html"}) {
        destination.QueueSaveAnswer((dir.path() / page).string());
    }
    ConversionHooks hooks;
    hooks.onlyRowsStillToConvert = true;
    std::vector<size_t> started;
    hooks.rowStarted = [&](size_t i) { started.push_back(i); };
    ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, destination, hooks));
    EXPECT_EQ(States(),
              (std::vector<RowState>{ROW_CONVERTED, ROW_INVALID, ROW_CONVERTED, ROW_CONVERTED, ROW_CONVERTED}));
    EXPECT_EQ(rows[0].pagePath, "/pages/a.html");
    EXPECT_EQ(started, (std::vector<size_t>{2, 3, 4}));
    EXPECT_EQ(destination.proposedNames, (std::vector<std::string>{"c", "d", "e"}));
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(pages[0], nullptr);
    EXPECT_EQ(pages[1], nullptr);
    EXPECT_NE(pages[2], nullptr);
    EXPECT_TRUE(platform.messages.empty());
}

// The folder a page goes in is made when it is missing; one that cannot be made fails the
// row with the system's reason, and only written pages are told to the platform.
TEST_F(BatchConversion, MissingPageFolderIsMadeAndOneThatCannotBeIsToldWhy)
{
    AddRow("a.ink", Taps({{1500, 1500}}));
    AddRow("b.ink", Taps({{1500, 1500}}));
    test::WriteFile("file", "a file where a folder should be");
    const std::string made = (dir.path() / "new" / "sub" / "a.html").string();
    destination.QueueSaveAnswer(made, KEEP_EXISTING);
    destination.QueueSaveAnswer((dir.path() / "file" / "b.html").string(), KEEP_EXISTING);
    ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, destination));
    EXPECT_EQ(States(), (std::vector<RowState>{ROW_CONVERTED, ROW_FAILED}));
    EXPECT_EQ(rows[0].pagePath, made);
    EXPECT_NE(test::ReadFile(made).find("C\r\n"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir.path() / "new" / "sub" / "a.files"));
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{
                  {"出力先のフォルダーを作成できませんでした: Not a directory\n" + (dir.path() / "file").string(),
                   MessageIcon::Warning}}));
    EXPECT_EQ(platform.writtenPages, std::vector<std::string>{made});
}

TEST_F(BatchConversion, ALaterInvalidFileKeepsItsOldPathButNotItsState)
{
    AddRow("a.ink", Taps({{1500, 1500}}));
    destination.QueueSaveAnswer((dir.path() / "a.html").string());
    ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, destination));
    ASSERT_EQ(rows[0].state, ROW_CONVERTED);

    fs::remove("a.ink");
    ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, destination));
    EXPECT_EQ(rows[0].state, ROW_INVALID);
    EXPECT_EQ(rows[0].pagePath, (dir.path() / "a.html").string());
    // The message names the file.
    EXPECT_EQ(platform.messages.back().text, "ファイルのオープンで異常が発生しました。\n" + rows[0].inkPath);
}

TEST_F(BatchConversion, PageThatCannotBeWrittenIsMarkedFailed)
{
    AddRow("a.ink", Taps({{1500, 1500}}));
    fs::create_directory("a.html");
    destination.QueueSaveAnswer((dir.path() / "a.html").string());
    ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, destination));
    EXPECT_EQ(rows[0].state, ROW_FAILED);
    EXPECT_EQ(rows[0].pagePath, "");
    EXPECT_EQ(platform.messages.back(), (ShownMessage{"出力するHTMLファイルのOPENに失敗しました: Is a directory\n" +
                                                          (dir.path() / "a.html").string(),
                                                      MessageIcon::Warning}));
}

// Two ink files of one run that give one page name: the first page stays, the second row
// fails with a message that names both files. A page name taken before the run is kept
// unless the person agreed to replace it.
TEST_F(BatchConversion, PageNamesTakenByAnotherFileOfTheRunOrBeforeIt)
{
    AddRow("a.ink", Taps({{1500, 1500}}));
    AddRow("b.ink", Taps({{1500, 1500}, {1500, 1500}}));
    AddRow("c.ink", Taps({{1500, 1500}}));
    const std::string page = (dir.path() / "page.html").string();
    const std::string other = (dir.path() / "other.html").string();
    test::WriteFile("other.html", "mine");
    destination.QueueSaveAnswer(page, REPLACE_EXISTING);
    destination.QueueSaveAnswer(page, REPLACE_EXISTING);
    destination.QueueSaveAnswer(other, KEEP_EXISTING);
    ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, destination));
    EXPECT_EQ(rows[0].state, ROW_CONVERTED);
    EXPECT_EQ(rows[1].state, ROW_FAILED);
    EXPECT_EQ(rows[2].state, ROW_CANCELLED);
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{
                  {page + " は同じ変換で " + rows[0].inkPath + " から作ったページのため、書き込みませんでした。\n" +
                       rows[1].inkPath,
                   MessageIcon::Warning},
                  {"同じ名前のファイルがすでにあるため、書き込みませんでした。\n" + other, MessageIcon::Warning}}));
    const std::string kept = test::ReadFile("page.html"); // a's page, one C, not b's two
    EXPECT_NE(kept.find('C'), std::string::npos);
    EXPECT_EQ(kept.find("CC"), std::string::npos);
    EXPECT_EQ(test::ReadFile("other.html"), "mine");
}

TEST_F(BatchConversion, ReGridCarriesOverToLaterFilesOfTheRunOnly)
{
    // The second file opens with four taps around the key area (x 1000..3000, y 1000..5000)
    // centred on the rim, which re-fits the grid to x 901..3101, y 900..5100.
    const std::string corners = Taps({{901, 900}, {901, 5100}, {3101, 5100}, {3101, 900}, {2050, 900}});
    AddRow("1.ink", Taps({{2050, 900}}));
    AddRow("2.ink", corners);
    AddRow("3.ink", Taps({{2050, 900}}));
    for (const char* page : {"1.html", "2.html", "3.html"}) {
        destination.QueueSaveAnswer((dir.path() / page).string());
    }
    ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, destination));
    const Rect refit{2002, 900, 3101, 2999};
    EXPECT_EQ(pages[0]->GetLayout().keys[0].rect, (Rect{2000, 1000, 3000, 3000}));
    EXPECT_EQ(pages[1]->GetLayout().keys[0].rect, refit);
    EXPECT_EQ(pages[2]->GetLayout().keys[0].rect, refit);
    EXPECT_EQ(layout.keys[0].rect, (Rect{2000, 1000, 3000, 3000}));
    // y 900 lies beside the keys as loaded (a key stroke that hits nothing), in key A
    // after the re-fit.
    EXPECT_EQ(test::ReadFile("1.html").find("\nA\r\n"), std::string::npos);
    EXPECT_NE(test::ReadFile("2.html").find("\nA\r\n"), std::string::npos);
    EXPECT_NE(test::ReadFile("3.html").find("\nA\r\n"), std::string::npos);

    // The next run starts again from the layout as loaded.
    rows.erase(rows.begin() + 1, rows.end());
    destination.QueueSaveAnswer((dir.path() / "1.html").string());
    ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, destination));
    EXPECT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->GetLayout().keys[0].rect, (Rect{2000, 1000, 3000, 3000}));
}

TEST_F(BatchConversion, ReadStrokePageReadsTheFileOnACopyOfTheLayout)
{
    // Four corner taps re-fit the page's grid; the layout it was read on stays as it was.
    test::WriteFile("my.notes.ink", Taps({{901, 900}, {901, 5100}, {3101, 5100}, {3101, 900}, {2050, 900}}));
    const ReadPage read = ReadStrokePage((dir.path() / "my.notes.ink").string(), layout, platform);
    ASSERT_NE(read.page, nullptr);
    EXPECT_EQ(read.baseName, "my");
    EXPECT_EQ(read.page->GetLayout().keys[0].rect, (Rect{2002, 900, 3101, 2999}));
    EXPECT_EQ(layout.keys[0].rect, (Rect{2000, 1000, 3000, 3000}));
    EXPECT_TRUE(platform.messages.empty());

    // A file that is no ink file, and one that is not there: no page, and the message
    // names the file.
    test::WriteFile("bad.ink", "not an ink file");
    for (const char* name : {"bad.ink", "missing.ink"}) {
        platform.messages.clear();
        const std::string path = (dir.path() / name).string();
        const ReadPage none = ReadStrokePage(path, layout, platform);
        EXPECT_EQ(none.page, nullptr) << name;
        ASSERT_EQ(platform.messages.size(), 1u) << name;
        EXPECT_NE(platform.messages[0].text.find(path), std::string::npos) << platform.messages[0];
    }
}

TEST_F(BatchConversion, ReleasedPagesWriteTheSamePagesAndStillHandOnTheGrid)
{
    // The run of ReGridCarriesOverToLaterFilesOfTheRunOnly, with an invalid file between,
    // once keeping its pages and once releasing each after its row is reported: the
    // same pages, the re-fit still reaching the third file, and no page left over.
    const std::string corners = Taps({{901, 900}, {901, 5100}, {3101, 5100}, {3101, 900}, {2050, 900}});
    AddRow("1.ink", Taps({{2050, 900}}));
    AddRow("2.ink", corners);
    AddRow("bad.ink", "nothing");
    AddRow("3.ink", Taps({{2050, 900}}));
    std::map<std::string, std::string> written[2];
    for (const bool release : {false, true}) {
        for (const char* page : {"1.html", "2.html", "3.html"}) {
            destination.QueueSaveAnswer((dir.path() / page).string());
        }
        ConversionHooks hooks;
        hooks.releasePages = release;
        std::vector<size_t> seen; // the page of each row as its row is reported
        hooks.rowFinished = [&](size_t i) { seen.push_back(pages[i] ? i : 99); };
        ASSERT_TRUE(ConvertFiles(rows, layout, pages, platform, destination, hooks));
        EXPECT_EQ(seen, (std::vector<size_t>{0, 1, 99, 3})) << release;
        ASSERT_EQ(pages.size(), 4u);
        EXPECT_EQ(pages[3] == nullptr, release);
        for (const char* page : {"1.html", "2.html", "3.html"}) {
            written[release][page] = test::ReadFile(page);
        }
    }
    EXPECT_EQ(written[0], written[1]);
    EXPECT_NE(written[1]["3.html"].find("\nA\r\n"), std::string::npos);
}

} // namespace
} // namespace softkey
