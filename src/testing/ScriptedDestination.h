// Pages placed without a person: the save question of each page answered from a queue.
#pragma once

#include "convert/PageDestination.h"
#include "platform/Messages.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace softkey {

class ScriptedDestination : public IPageDestination {
public:
    // A name that is taken is told on messages, as the window tells it.
    explicit ScriptedDestination(IMessages& shown) : messages(shown) { }

    // Records the name proposed and gives the next queued answer; with none queued, the
    // question is cancelled.
    std::optional<SaveTarget> ChoosePage(const std::string& baseName) override;
    void ShowNameTaken(const std::string& path) override;

    // Queues the answer of the next save question; nullopt stands for cancel. The person
    // agrees to replace a file that is there unless existing says otherwise.
    void QueueSaveAnswer(std::optional<std::string> path, ExistingFile existing = REPLACE_EXISTING);

    std::vector<std::string> proposedNames; // base names the save questions proposed

private:
    IMessages& messages;
    std::deque<std::optional<SaveTarget>> saveAnswers;
};

} // namespace softkey
