#pragma once
// PNG and JPEG encoding for screenshots and the asset generator. Pixels are RGBA8 with the top
// row first. Files are written to a temporary name and renamed, so a reader never sees half.
#include <cstdint>
#include <string>
#include <vector>

namespace cc::ImageWrite {

std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgbaTopFirst);
// Alpha is dropped; quality 1..100.
std::vector<uint8_t> encodeJpeg(int width, int height, const std::vector<uint8_t>& rgbaTopFirst, int quality = 90);
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);  // false (logged) on failure
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopFirst);
bool writeJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopFirst, int quality = 90);

}  // namespace cc::ImageWrite
