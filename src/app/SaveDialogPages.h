// Pages placed where the person says: the window asks for each one with a save dialog.
#pragma once

#include "convert/PageDestination.h"

namespace softkey {

class QtPlatform;

class SaveDialogPages : public IPageDestination {
public:
    // The dialogs and questions belong to platform's windows and start where its hints say.
    explicit SaveDialogPages(QtPlatform& owner) : platform(owner) { }

    // The save-file dialog: HTML or text filters, default extension html, asking before
    // it replaces an existing file (the dialog's own question) or creates a new one
    // (through the platform's Ask).
    std::optional<SaveTarget> ChoosePage(const std::string& baseName) override;
    void ShowNameTaken(const std::string& path) override;

private:
    QtPlatform& platform;
};

} // namespace softkey
