// A platform without a person: records what was shown and answers what was asked.
#pragma once

#include "platform/Platform.h"

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace softkey {

struct ShownMessage {
    std::string text;
    MessageIcon icon;
    bool operator==(const ShownMessage&) const = default;
};

// How a test's failure shows a message.
inline std::ostream& operator<<(std::ostream& out, const ShownMessage& message)
{
    return out << (message.icon == MessageIcon::Warning ? "warning: " : "") << message.text;
}

class ScriptedPlatform : public IPlatform {
public:
    void ShowMessage(const std::string& text, MessageIcon icon) override;
    // Records the question and gives the next queued answer; with none queued, the
    // answer that changes nothing (Cancel, or No when there is no Cancel).
    Answer Ask(const std::string& question, Choices choices) override;
    // Records the name proposed and gives the next queued file; with none queued, the
    // question is cancelled.
    std::optional<std::string> ChooseFileToWrite(const std::string& proposedName, const std::string& filter,
                                                 const std::string& suffix) override;
    // Gives the next queued folder; with none queued, the question is cancelled.
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& proposed) override;
    void PageWritten(const std::string& path) override { writtenPages.push_back(path); }
    bool OpenDocument(const std::string& path) override;

    // Queues the answer of the next question for a file to write; nullopt stands for cancel.
    void QueueFileAnswer(std::optional<std::string> path) { fileAnswers.push_back(std::move(path)); }

    // Queues the answer of the next question.
    void QueueAnswer(Answer answer) { answers.push_back(answer); }
    // Queues the answer of the next folder question; nullopt stands for cancel.
    void QueueFolderAnswer(std::optional<std::string> folder) { folderAnswers.push_back(std::move(folder)); }

    std::vector<ShownMessage> messages;
    std::vector<std::string> questions;         // what Ask asked, in order
    std::vector<std::string> proposedFileNames; // names the questions for a file to write proposed
    std::vector<std::string> openedDocuments;
    std::vector<std::string> folderTitles;    // what the folder questions were titled
    std::vector<std::string> proposedFolders; // what they proposed, empty for nothing
    std::vector<std::string> writtenPages;    // what PageWritten was told, in order
    bool openResult = true;

private:
    std::deque<std::optional<std::string>> fileAnswers;
    std::deque<Answer> answers;
    std::deque<std::optional<std::string>> folderAnswers;
};

} // namespace softkey
