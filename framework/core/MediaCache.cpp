/*
 * Keeps pictures as files in one folder per category and reads them back as decoded textures.
 * store writes only bytes that decode and reports the name used in fileName, which is the name
 * load and contains expect. load removes a file that no longer decodes, so a damaged entry does
 * not stay in the cache. Failures come back as empty results rather than errors.
 */
#include "framework/core/MediaCache.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/core/SafeFileName.h"
#include "framework/core/VMSave.h"
#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"

namespace fs = std::filesystem;

namespace cc {

namespace {
std::string pathOf(const std::string& category, const std::string& name) {
    const std::string folder = VMSave::createdirectories(category);
    if (folder.empty()) return {};
    // A name that safeFileName would change is refused, not corrected, so lookups work only with
    // names in the form store writes.
    const std::string safe = safeFileName(name);
    if (safe.empty() || safe != name) return {};
    return folder + "/" + safe;
}
}  // namespace

CachedPicture MediaCache::store(const std::string& category, const std::string& serverName,
                                const std::vector<uint8_t>& bytes) {
    CachedPicture out;
    // Decoding comes before any file access, so empty or broken bytes never reach the folder.
    out.image = bytes.empty() ? nullptr : Texture2D::decode(bytes.data(), bytes.size(), serverName);
    if (!out.image) {
        Log::warning("Media cache: the picture \"" + safeFileName(serverName) + "\" does not decode; not cached");
        return out;
    }
    const std::string name = safeFileName(serverName);
    const std::string folder = VMSave::createdirectories(category);
    // The decoded picture is still returned; an empty fileName tells the caller that nothing was
    // cached.
    if (name.empty() || folder.empty()) {
        Log::warning("Media cache: no place to keep \"" + name + "\"; shown without caching");
        return out;
    }
    if (!VMSave::WriteAtomically(folder + "/" + name, bytes))
        Log::warning("Media cache: \"" + name + "\" could not be written; shown without caching");
    else out.fileName = name;
    return out;
}

std::shared_ptr<Texture2D> MediaCache::load(const std::string& category, const std::string& name) {
    const std::string path = pathOf(category, name);
    if (path.empty()) return nullptr;
    std::vector<uint8_t> bytes;
    // An unreadable file is just a miss and stays in place; only a failed decode deletes it.
    if (!VMSave::ReadData(path, bytes)) return nullptr;
    std::shared_ptr<Texture2D> image = bytes.empty() ? nullptr : Texture2D::decode(bytes.data(), bytes.size(), name);
    if (!image) {
        Log::warning("Media cache: the cached picture \"" + name + "\" does not decode; dropped");
        std::error_code ec;
        fs::remove(path, ec);
    }
    return image;
}

bool MediaCache::contains(const std::string& category, const std::string& name) {
    const std::string path = pathOf(category, name);
    std::error_code ec;
    // Tells that the file exists, not that it decodes; load may still return nullptr.
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::vector<std::string> MediaCache::list(const std::string& category,
                                          const std::function<bool(const std::string&)>& keep, size_t limit) {
    std::vector<std::string> names;
    const std::string folder = VMSave::createdirectories(category);
    if (folder.empty()) return names;
    std::error_code ec;
    // The error code overloads end the loop on a failure instead of throwing, and the names
    // gathered so far are still returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (keep(name)) names.push_back(std::move(name));
    }
    // Directory order is unspecified, so sorting comes before the cut: c, a, b with limit 2 gives
    // a, b.
    std::sort(names.begin(), names.end());
    if (names.size() > limit) names.resize(limit);
    return names;
}

}  // namespace cc
