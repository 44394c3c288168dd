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

private:
    IMessages& inner;
    std::string path;
};

// The full path of a file of the current folder, as messages name it.
inline std::string PathInCurrentFolder(const char* name)
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    return ec ? std::string(name) : PathToUtf8(folder / name);
}

} // namespace softkey
