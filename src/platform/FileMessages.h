// Messages that name the file they are about, whatever the code that shows them knows.
#pragma once

#include "platform/Files.h"
#include "platform/Messages.h"

#include <filesystem>
#include <string>

namespace softkey {

// Passes every message on as a message about path.
class MessagesAboutFile : public IMessages {
public:
    MessagesAboutFile(IMessages& messages, std::string filePath) : inner(messages), path(std::move(filePath)) { }

    void ShowMessage(const std::string& text, MessageIcon icon) override { inner.ShowFileMessage(text, path, icon); }
    void ShowFileMessage(const std::string& text, const std::string& other, MessageIcon icon) override
    {
        inner.ShowFileMessage(text, other, icon);
    }
    std::string NameInText(const std::string& other) const override { return inner.NameInText(other); }

private:
    IMessages& inner;
    std::string path;
};

// A message about a file followed by the reason it was refused (OpenFileForReading,
// ReadWholeFile) as one more sentence; the message alone when there is none.
inline std::string WithReason(std::string message, const std::string& reason)
{
    if (reason.empty()) {
        return message;
    }
    while (!message.empty() && message.back() == '\n') {
        message.pop_back();
    }
    if (!message.ends_with("。")) {
        message += "。";
    }
    return message + reason;
}

// The full path of a file of the current folder, as messages name it.
inline std::string PathInCurrentFolder(const char* name)
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    return ec ? std::string(name) : PathToUtf8(folder / name);
}

} // namespace softkey
