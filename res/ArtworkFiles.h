// Writing the generator's pictures and reading its inputs.
#pragma once

#include <QImage>

#include <filesystem>
#include <string>

namespace softkey::art {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// An uncompressed 24-bit BMP, as the window loads it.
void WriteBmp24(const QImage& source, const std::filesystem::path& path);
void WritePng(const QImage& image, const std::filesystem::path& path);
std::string ReadBytes(const std::filesystem::path& path);

} // namespace softkey::art
