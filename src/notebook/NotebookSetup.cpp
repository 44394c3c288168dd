// The checks and settings every program that keeps a notebook shares.
#include "notebook/NotebookSetup.h"

#include "platform/ContentHash.h"
#include "platform/Files.h"

#include <system_error>

namespace softkey {

namespace fs = std::filesystem;

bool SameFolder(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) {
        return true;
    }
    std::error_code ecA;
    std::error_code ecB;
    const fs::path fullA = fs::weakly_canonical(fs::absolute(a, ecA), ecA);
    const fs::path fullB = fs::weakly_canonical(fs::absolute(b, ecB), ecB);
    return !ecA && !ecB && (fullA / "").lexically_normal() == (fullB / "").lexically_normal();
}

NotebookFolderProblem CheckNotebookFolders(const std::string& inkFolder, const std::string& siteFolder)
{
    std::error_code ec;
    const fs::path ink = PathFromUtf8(inkFolder);
    const fs::path site = PathFromUtf8(siteFolder);
    if (!fs::is_directory(ink, ec)) {
        return NOTEBOOK_INK_NOT_A_FOLDER;
    }
    if (fs::exists(site, ec) && !fs::is_directory(site, ec)) {
        return NOTEBOOK_SITE_NOT_A_FOLDER;
    }
    if (fs::exists(site, ec) && SameFolder(ink, site)) {
        return NOTEBOOK_SITE_IS_INK;
    }
    return NOTEBOOK_FOLDERS_FINE;
}

bool IsNotebookPictureFormat(PictureFormat format)
{
    return format == PICTURE_SVG || format == PICTURE_PNG;
}

PictureFormat NotebookPictureFormat(PictureFormat preferred)
{
    return IsNotebookPictureFormat(preferred) && CanWritePictureFormat(preferred) ? preferred : PICTURE_SVG;
}

std::string DefaultNotebookTitle(const std::string& inkFolder)
{
    std::error_code ec;
    fs::path path = fs::absolute(PathFromUtf8(inkFolder), ec).lexically_normal();
    if (path.filename().empty()) {
        path = path.parent_path();
    }
    return PathToUtf8(path.filename());
}

NotebookSettings MakeNotebookSettings(const std::string& inkFolder, const std::string& siteFolder,
                                      PictureFormat pictures, const std::string& title,
                                      const std::filesystem::path& layoutFile)
{
    NotebookSettings settings;
    settings.inkFolder = inkFolder;
    settings.siteFolder = siteFolder;
    settings.pictures = pictures;
    settings.title = title.empty() ? DefaultNotebookTitle(inkFolder) : title;
    settings.layoutHash = HashFile(PathToUtf8(layoutFile)).value_or("");
    return settings;
}

} // namespace softkey
