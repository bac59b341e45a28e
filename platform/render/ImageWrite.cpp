/*
 * Encodes pixels into a memory buffer with stb and writes finished buffers to disk as a separate
 * step. A size mismatch yields an empty buffer, which writeFile() refuses, so writePng() and
 * writeJpeg() need no check of their own.
 */
#include "platform/render/ImageWrite.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace cc::ImageWrite {

namespace {
// stb hands over the encoded output piece by piece; ctx is the vector the encoder passed in.
void append(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
bool sizeOk(int w, int h, const std::vector<uint8_t>& px) {
    // Widened before multiplying, as 40000 x 40000 x 4 overflows an int. A 2 x 3 image must have
    // exactly 24 bytes.
    return w > 0 && h > 0 && px.size() == static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}
}  // namespace

std::vector<uint8_t> encodePng(int w, int h, const std::vector<uint8_t>& px) {
    std::vector<uint8_t> out;
    if (!sizeOk(w, h, px)) return out;
    // The last argument is the bytes from one row to the next: rows are packed.
    stbi_write_png_to_func(append, &out, w, h, 4, px.data(), w * 4);
    return out;
}

std::vector<uint8_t> encodeJpeg(int w, int h, const std::vector<uint8_t>& px, int quality) {
    std::vector<uint8_t> out;
    if (!sizeOk(w, h, px)) return out;
    stbi_write_jpg_to_func(append, &out, w, h, 4, px.data(), quality);
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    namespace fs = std::filesystem;
    if (bytes.empty()) {
        Log::error("Nothing to write to " + path);
        return false;
    }
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Kept beside the target, so the rename stays within one file system.
    fs::path tmp = target;
    tmp += ".tmp";
    {
        // The inner block closes the file before it is renamed.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Also catches a failed open, including one caused by a directory that could not be
        // created above.
        if (!f) {
            Log::error("Could not write " + tmp.string());
            return false;
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        Log::error("Could not rename " + tmp.string() + " to " + path + ": " + ec.message());
        return false;
    }
    return true;
}

bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& px) {
    return writeFile(path, encodePng(w, h, px));
}

bool writeJpeg(const std::string& path, int w, int h, const std::vector<uint8_t>& px, int quality) {
    return writeFile(path, encodeJpeg(w, h, px, quality));
}

}  // namespace cc::ImageWrite
