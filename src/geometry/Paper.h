// The paper the sheet and the notebook's PDF are printed on: its names and sizes in one
// table, and the PDF's unit.
#pragma once

#include <optional>
#include <string_view>

namespace softkey {

enum class Paper {
    A4,     // 210 x 297 mm
    Letter, // 8.5 x 11 in
};

// The two sides of a sheet of paper, in millimetres, whichever way it is turned.
struct PaperSides {
    double shortSide = 0;
    double longSide = 0;
};

struct PaperFacts {
    Paper paper;
    const char* name; // as the command line names it
    PaperSides sides;
};

inline constexpr PaperFacts PAPERS[] = {
    {Paper::A4, "a4", {210.0, 297.0}},
    {Paper::Letter, "letter", {215.9, 279.4}},
};

constexpr const PaperFacts& FactsOf(Paper paper)
{
    for (const PaperFacts& facts : PAPERS) {
        if (facts.paper == paper) {
            return facts;
        }
    }
    return PAPERS[0];
}

constexpr const char* PaperName(Paper paper)
{
    return FactsOf(paper).name;
}

constexpr PaperSides SidesOf(Paper paper)
{
    return FactsOf(paper).sides;
}

constexpr std::optional<Paper> PaperFromName(std::string_view name)
{
    for (const PaperFacts& facts : PAPERS) {
        if (name == facts.name) {
            return facts.paper;
        }
    }
    return std::nullopt;
}

// A PDF measures in points, 72 to the inch.
inline constexpr double POINTS_PER_MM = 72 / 25.4;

} // namespace softkey
