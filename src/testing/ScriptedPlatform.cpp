// A platform without a person, for tests and headless runs.
#include "testing/ScriptedPlatform.h"

namespace softkey {

void ScriptedPlatform::ShowMessage(const std::string& text, MessageIcon icon)
{
    // Messages are kept in the order shown, each with its icon, so a test can compare the whole
    // list against ShownMessage values.
    messages.push_back({text, icon});
}

Answer ScriptedPlatform::Ask(const std::string& question, Choices choices)
{
    // The question is recorded before the queue is checked, so questions also lists those that got
    // the default answer.
    questions.push_back(question);
    if (answers.empty()) {
        // With nothing queued, SaveDiscardCancel gives Cancel and every other choice set gives No.
        return choices == Choices::SaveDiscardCancel ? Answer::Cancel : Answer::No;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPlatform::ChooseFileToWrite(const std::string& proposedName,
                                                               const std::string& /*filter*/,
                                                               const std::string& /*suffix*/)
{
    // Only the proposed name is recorded; the filter and suffix are ignored.
    proposedFileNames.push_back(proposedName);
    if (fileAnswers.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(fileAnswers.front());
    fileAnswers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPlatform::ChooseFolder(const std::string& title, const std::string& proposed)
{
    // Title and proposed folder are pushed together, so entry i of folderTitles and entry i of
    // proposedFolders come from the same question.
    folderTitles.push_back(title);
    proposedFolders.push_back(proposed);
    if (folderAnswers.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(folderAnswers.front());
    folderAnswers.pop_front();
    return answer;
}

bool ScriptedPlatform::OpenDocument(const std::string& path)
{
    // The path is recorded even when openResult is false, so a test can make opening fail and
    // still see what was opened.
    openedDocuments.push_back(path);
    return openResult;
}

} // namespace softkey
