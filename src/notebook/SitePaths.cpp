// Where a notebook's files lie.
#include "notebook/SitePaths.h"

#include "page/HandwritingImage.h"
#include "page/HtmlPageWriter.h"
#include "page/PageMarkup.h"

namespace softkey {

namespace {

// The folder part of a relative path, with its '/' ("" for a file at the top).
std::string FolderPart(const std::string& relative)
{
    const size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
}

} // namespace

std::string PageFileOf(const std::string& inkRelative)
{
    return inkRelative + ".html";
}

std::string NoteFileOf(const std::string& inkRelative)
{
    return inkRelative + ".md";
}

std::string ImageStemOf(const std::string& inkRelative)
{
    return inkRelative.substr(FolderPart(inkRelative).size());
}

std::string PictureFileOf(const std::string& inkRelative, int number, PictureFormat format)
{
    return FolderPart(inkRelative) + PictureFileName(PageImageBase(ImageStemOf(inkRelative)), number, format);
}

std::string PictureFolderOf(const std::string& inkRelative)
{
    const std::string base = PageImageBase(ImageStemOf(inkRelative));
    return FolderPart(inkRelative) + base.substr(0, base.rfind('/'));
}

std::string LinkBetween(const std::string& fromFile, const std::string& toFile)
{
    // Up from the folder of fromFile to the deepest folder the two share, then down.
    const std::string from = FolderPart(fromFile);
    size_t shared = 0;
    for (size_t i = 0; i < from.size() && i < toFile.size() && from[i] == toFile[i]; ++i) {
        if (from[i] == '/') {
            shared = i + 1;
        }
    }
    std::string link;
    for (size_t i = shared; i < from.size(); ++i) {
        if (from[i] == '/') {
            link += "../";
        }
    }
    return PictureSource(link + toFile.substr(shared));
}

} // namespace softkey
