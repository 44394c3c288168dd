// Pages placed without a person, for tests and headless runs.
#include "testing/ScriptedDestination.h"

#include "platform/Texts.h"

namespace softkey {

// Each call records baseName before it looks at the queue, so proposedNames holds one entry per
// question, whether it is answered or cancelled. Answers come out in the order QueueSaveAnswer
// queued them.
std::optional<SaveTarget> ScriptedDestination::ChoosePage(const std::string& baseName)
{
    proposedNames.push_back(baseName);
    if (saveAnswers.empty()) {
        return std::nullopt;
    }
    // The front is moved out before it is popped, so its path string is not copied.
    std::optional<SaveTarget> answer = std::move(saveAnswers.front());
    saveAnswers.pop_front();
    return answer;
}

void ScriptedDestination::ShowNameTaken(const std::string& path)
{
    messages.ShowFileMessage(texts::PAGE_NAME_TAKEN, path, MessageIcon::Warning);
}

void ScriptedDestination::QueueSaveAnswer(std::optional<std::string> path, ExistingFile existing)
{
    // A queued nullopt is returned by ChoosePage as a cancel, the same answer it gives when the
    // queue is empty.
    if (path) {
        saveAnswers.push_back(SaveTarget{std::move(*path), existing});
    } else {
        saveAnswers.push_back(std::nullopt);
    }
}

} // namespace softkey
