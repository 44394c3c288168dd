// Reading back a PDF's text with poppler's tools, for the tests of the notebook's PDF.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace softkey::test {

// The poppler tool called name, quoted for a shell; empty when it was not found when the
// tests were built.
inline std::string Poppler(const char* name)
{
#ifdef SOFTKEY_POPPLER_BIN
    const std::filesystem::path tool = std::filesystem::path(SOFTKEY_POPPLER_BIN) / name;
    if (std::filesystem::exists(tool)) {
        return "\"" + tool.string() + "\"";
    }
#endif
    (void)name;
    return {};
}

// What the command printed on its standard output.
inline std::string Output(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char chunk[4096];
    size_t n = 0;
    while (pipe != nullptr && (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        output.append(chunk, n);
    }
    if (pipe != nullptr) {
        pclose(pipe);
    }
    return output;
}

// The lines of text that are not empty, without the form feed that ends a page.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The text pdftotext reads from PDF page `page`, a line at a time.
inline std::vector<std::string> PageLines(const std::string& pdf, int page)
{
    const std::string n = std::to_string(page);
    return Lines(Output(Poppler("pdftotext") + " -f " + n + " -l " + n + " \"" + pdf + "\" -"));
}

} // namespace softkey::test
