// The reader of one ink file: opens it, checks the header and streams the records
// through the parser in chunks, so that memory does not grow with the file.
#include "ink/InkFile.h"

#include "ink/InkRecordParser.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"
#include "platform/Texts.h"

namespace softkey {

bool CInkFile::DoParse(IMessages& messages)
{
    return DoParse(messages, nullptr);
}

bool CInkFile::DoParse(IMessages& messages, ContentHash* hash)
{
    if (path.empty()) {
        messages.ShowMessage(texts::INK_INTERNAL_ERROR, MessageIcon::None);
    }
    // The buffer grows with what the file holds, up to MAX_INK_POINTS: a typical page
    // has a few thousand samples, and room for all 65000 up front costs more to map.
    points.clear();

    std::string reason;
    FilePtr file = OpenFileForReading(path, &reason);
    if (!file) {
        messages.ShowMessage(WithReason(texts::INK_OPEN_FAILED, reason), MessageIcon::None);
        return false;
    }
    title = PathToUtf8(PathFromUtf8(path).filename());

    uint8_t header[INK_HEADER_SIZE];
    const size_t headerRead = std::fread(header, 1, sizeof header, file.get());
    if (!HasInkHeader({header, headerRead})) {
        messages.ShowMessage(texts::INK_NOT_INK, MessageIcon::None);
        return false;
    }

    const auto seen = [hash](const uint8_t* bytes, size_t n) {
        if (hash != nullptr) {
            hash->Add({reinterpret_cast<const char*>(bytes), n});
        }
    };
    seen(header, headerRead);
    InkRecordParser parser(points);
    uint8_t chunk[64 * 1024];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        seen(chunk, n);
        parser.Feed({chunk, n});
    }
    pointCount = static_cast<int>(points.size());
    // The page is made of what was kept; the user learns how much of the file it lacks.
    if (parser.Ignored() > 0) {
        messages.ShowMessage(
            FillIn(texts::INK_POINTS_IGNORED, {std::to_string(MAX_INK_POINTS), std::to_string(parser.Ignored())}),
            MessageIcon::Warning);
    }
    return true;
}

std::string CInkFile::GetBaseName() const
{
    return FileNameStem(title);
}

} // namespace softkey
