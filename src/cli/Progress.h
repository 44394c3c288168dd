// The progress line of a long command-line run: shown on a terminal only, once the run
// has taken longer than a moment, and rewritten in place.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace softkey {

class Progress {
public:
    // Seconds since some fixed start; a steady clock unless a test gives its own.
    using Clock = std::function<double()>;

    // Writes to stream only when enabled (the caller passes whether the stream is a
    // terminal the user watches).
    Progress(std::ostream& stream, bool enabled, Clock clock = {});
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // File done + 1 of total, named name, is being converted. Shows the line once the
    // run is older than DELAY_SECONDS, at most every REFRESH_SECONDS; the name is escaped
    // as the lines on stdout escape names.
    void Update(size_t done, size_t total, const std::string& name);
    // Takes the line off the terminal (before other text goes there); the next Update
    // shows it again.
    void Hide();

    static constexpr double DELAY_SECONDS = 1.0;
    static constexpr double REFRESH_SECONDS = 0.1;

private:
    std::ostream& stream;
    bool enabled;
    Clock clock;
    double start;
    double shownAt = -1;
    size_t shownWidth = 0; // characters on the terminal now
};

} // namespace softkey
