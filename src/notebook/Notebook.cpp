// Updates of a notebook's outputs, each ink file read once for all of them.
#include "notebook/Notebook.h"

#include "convert/BatchConversion.h"
#include "notebook/OutputUpdate.h"
#include "platform/Files.h"

#include <variant>

namespace softkey {

namespace {

// What an update that runs behind another says and reports, kept until the one before it
// is done, so that each output's messages and changes come together, in its order.
class HeldBack final : public IMessages {
public:
    HeldBack(IMessages& shown, const NotebookHooks& calls) : inner(shown), outer(calls)
    {
        hooks = calls;
        hooks.changed = [this](const NotebookChange& change) {
            if (live) {
                if (outer.changed) {
                    outer.changed(change);
                }
            } else {
                held.emplace_back(change);
            }
        };
    }

    void ShowMessage(const std::string& text, MessageIcon icon) override
    {
        if (live) {
            inner.ShowMessage(text, icon);
        } else {
            held.emplace_back(Message{text, {}, icon, false});
        }
    }
    void ShowFileMessage(const std::string& text, const std::string& path, MessageIcon icon) override
    {
        if (live) {
            inner.ShowFileMessage(text, path, icon);
        } else {
            held.emplace_back(Message{text, path, icon, true});
        }
    }
    std::string NameInText(const std::string& path) const override { return inner.NameInText(path); }

    // From now on everything goes through at once, after what was held.
    void Release()
    {
        live = true;
        for (const auto& item : held) {
            if (const auto* message = std::get_if<Message>(&item)) {
                if (message->aboutFile) {
                    inner.ShowFileMessage(message->text, message->path, message->icon);
                } else {
                    inner.ShowMessage(message->text, message->icon);
                }
            } else if (outer.changed) {
                outer.changed(std::get<NotebookChange>(item));
            }
        }
        held.clear();
    }

    NotebookHooks hooks;

private:
    struct Message {
        std::string text;
        std::string path;
        MessageIcon icon;
        bool aboutFile;
    };
    IMessages& inner;
    const NotebookHooks& outer;
    bool live = false;
    std::vector<std::variant<Message, NotebookChange>> held;
};

} // namespace

std::vector<NotebookUpdate> UpdateOutputs(const NotebookSettings& settings, const std::vector<UpdateTarget>& outputs,
                                          const CKeyLayout& layout, IMessages& messages, const NotebookHooks& hooks)
{
    // The first output speaks at once; each one after it is held back until those before
    // it are done.
    std::vector<std::unique_ptr<HeldBack>> held;
    std::vector<std::unique_ptr<OutputUpdate>> updates;
    std::vector<IMessages*> voices;
    for (size_t o = 0; o < outputs.size(); ++o) {
        IMessages* voice = &messages;
        const NotebookHooks* calls = &hooks;
        if (o > 0) {
            held.push_back(std::make_unique<HeldBack>(messages, hooks));
            voice = held.back().get();
            calls = &held.back()->hooks;
        }
        voices.push_back(voice);
        updates.push_back(
            std::make_unique<OutputUpdate>(settings, outputs[o].output, outputs[o].folder, layout, *voice, *calls));
        updates.back()->ListPages(outputs[o].listPages);
    }
    // The others follow the first: where it could not read the ink folder or was stopped
    // before it began, they do not begin.
    std::vector<bool> going(updates.size(), false);
    size_t total = 0;
    for (size_t o = 0; o < updates.size(); ++o) {
        going[o] = updates[o]->Start();
        total += going[o] ? updates[o]->Conversions() : 0;
        if (o == 0 && !going[0] && (updates[0]->FolderMissing() || updates[0]->Stopped())) {
            break;
        }
    }

    // The conversions of every output in the ink files' order, each file read once.
    std::vector<size_t> at(updates.size(), 0);
    const auto nextInk = [&]() -> const std::string* {
        const std::string* first = nullptr;
        for (size_t o = 0; o < updates.size(); ++o) {
            if (going[o] && at[o] < updates[o]->Conversions() &&
                (first == nullptr || updates[o]->InkOf(at[o]) < *first)) {
                first = &updates[o]->InkOf(at[o]);
            }
        }
        return first;
    };
    const std::filesystem::path inkFolder = PathFromUtf8(settings.inkFolder);
    const auto inkPath = [&](const std::string& relative) {
        return PathToUtf8((inkFolder / PathFromUtf8(relative)).make_preferred());
    };
    size_t done = 0;
    for (const std::string* next = nextInk(); next != nullptr; next = nextInk()) {
        const std::string relative = *next;
        if (hooks.converting) {
            hooks.converting(done, total);
        }
        if (hooks.stopRequested && hooks.stopRequested()) {
            for (size_t o = 0; o < updates.size(); ++o) {
                if (going[o]) {
                    updates[o]->StopAt(at[o]);
                }
            }
            break;
        }
        // The outputs that convert this file now, and the first of them, whose messages
        // tell what reading it found.
        std::vector<size_t> taking;
        for (size_t o = 0; o < updates.size(); ++o) {
            if (going[o] && at[o] < updates[o]->Conversions() && updates[o]->InkOf(at[o]) == relative) {
                ++done;
                if (updates[o]->Prepare(at[o])) {
                    taking.push_back(o);
                } else {
                    ++at[o];
                }
            }
        }
        if (!taking.empty()) {
            std::string hash;
            const ReadPage read = ReadStrokePage(inkPath(relative), layout, *voices[taking.front()], hash);
            for (const size_t o : taking) {
                updates[o]->Convert(at[o]++, read.page.get(), hash);
            }
        }
    }

    std::vector<NotebookUpdate> results;
    for (size_t o = 0; o < updates.size(); ++o) {
        if (o > 0) {
            held[o - 1]->Release();
        }
        results.push_back(updates[o]->Finish());
    }
    return results;
}

NotebookUpdate UpdateNotebook(const NotebookSettings& settings, const CKeyLayout& layout, IMessages& messages,
                              const NotebookHooks& hooks)
{
    const std::unique_ptr<INotebookOutput> site = MakeSiteOutput();
    return UpdateOutputs(settings, {{*site, settings.siteFolder, true}}, layout, messages, hooks).front();
}

NotebookUpdate UpdateNotes(const NotebookSettings& settings, const std::string& notesFolder, const CKeyLayout& layout,
                           IMessages& messages, const NotebookHooks& hooks)
{
    const std::unique_ptr<INotebookOutput> notes = MakeNotesOutput();
    return UpdateOutputs(settings, {{*notes, notesFolder}}, layout, messages, hooks).front();
}

} // namespace softkey
