// The checks and settings every program that keeps a notebook shares.
#include "notebook/NotebookSetup.h"

#include "notebook/Manifest.h"
#include "notebook/MarkdownNotes.h"
#include "notebook/NotebookFiles.h"
#include "notebook/SitePaths.h"
#include "platform/ContentHash.h"
#include "platform/Files.h"

#include <fstream>
#include <system_error>

namespace softkey {

namespace fs = std::filesystem;

// fs::equivalent answers only when both paths exist. Otherwise both are made absolute and weakly
// canonical, and a trailing separator is added, so "a" and "a/" compare equal. A path that cannot
// be resolved never matches.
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
    // The checks run in order: the ink folder first, then what stands at the site's path, then
    // whether they are one folder; the first problem found is returned.
    if (!fs::is_directory(ink, ec)) {
        return NOTEBOOK_INK_NOT_A_FOLDER;
    }
    // A site folder that does not exist yet passes both checks.
    if (fs::exists(site, ec) && !fs::is_directory(site, ec)) {
        return NOTEBOOK_SITE_NOT_A_FOLDER;
    }
    if (fs::exists(site, ec) && SameFolder(ink, site)) {
        return NOTEBOOK_SITE_IS_INK;
    }
    return NOTEBOOK_FOLDERS_FINE;
}

NotebookExportProblem CheckNotebookExports(const std::string& inkFolder, const std::string& siteFolder,
                                           const NotebookExports& exports)
{
    std::error_code ec;
    if (!exports.markdownFolder.empty()) {
        const fs::path notes = PathFromUtf8(exports.markdownFolder);
        if (fs::exists(notes, ec) && !fs::is_directory(notes, ec)) {
            return NOTEBOOK_NOTES_NOT_A_FOLDER;
        }
        if (SameFolder(notes, PathFromUtf8(inkFolder)) || SameFolder(notes, PathFromUtf8(siteFolder))) {
            return NOTEBOOK_NOTES_ARE_INPUT;
        }
    }
    if (!exports.pdfFile.empty()) {
        const fs::path pdf = PathFromUtf8(exports.pdfFile);
        const std::string name = PathToUtf8(pdf.filename());
        // Any name starting with ".notebook-", such as the journal, is taken for the notebook's
        // own state, wherever the PDF would go.
        if (name.rfind(".notebook-", 0) == 0) {
            return NOTEBOOK_PDF_IS_STATE;
        }
        // Only an existing regular file is opened; a missing PDF passes.
        if (fs::is_regular_file(pdf, ec)) {
            if (IdentifyInkFile(exports.pdfFile).kind == KIND_INK) {
                return NOTEBOOK_PDF_IS_INK;
            }
            std::ifstream in(pdf, std::ios::binary);
            // The first 17 bytes are compared with the start shared by the notebook's state files,
            // including the journal's first line. A shorter file leaves zero bytes in the buffer,
            // so it does not match.
            std::string start(17, '\0');
            in.read(start.data(), static_cast<std::streamsize>(start.size()));
            if (start == "softkey-notebook ") {
                return NOTEBOOK_PDF_IS_STATE;
            }
        }
    }
    if (!exports.markdownFolder.empty()) {
        const fs::path notes = PathFromUtf8(exports.markdownFolder);
        std::ifstream in(notes / MANIFEST_FILE, std::ios::binary);
        const std::optional<ManifestKind> kind = in ? ManifestKindOf(in) : std::nullopt;
        // Also counted as a site is a folder whose manifest has no readable kind but holds
        // index.html and no index.md.
        const bool firstVersionSite = !kind && fs::exists(notes / MANIFEST_FILE, ec) &&
                                      fs::exists(notes / INDEX_FILE, ec) &&
                                      !fs::exists(notes / MARKDOWN_INDEX_FILE, ec);
        if (kind == MANIFEST_SITE || firstVersionSite) {
            return NOTEBOOK_NOTES_HOLD_A_SITE;
        }
    }
    return NOTEBOOK_EXPORTS_FINE;
}

bool IsNotebookPictureFormat(PictureFormat format)
{
    return format == PICTURE_SVG || format == PICTURE_PNG;
}

PictureFormat NotebookPictureFormat(PictureFormat preferred)
{
    // The preferred format is kept only when it is SVG or PNG and can be written; every other case
    // falls back to SVG.
    return IsNotebookPictureFormat(preferred) && CanWritePictureFormat(preferred) ? preferred : PICTURE_SVG;
}

std::string DefaultNotebookTitle(const std::string& inkFolder)
{
    std::error_code ec;
    // A path ending in a separator has an empty last part, so the title comes from the parent:
    // "/notes/ink/" gives "ink".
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
    // The layout's hash is empty when the layout file cannot be hashed.
    settings.layoutHash = HashFile(PathToUtf8(layoutFile)).value_or("");
    return settings;
}

} // namespace softkey
