/*
 * Turns asset names into files below one root directory and keeps the per-engine bookkeeping for
 * them. The root, the typed caches and the list of names already reported missing all sit in the
 * engine state, so no function here holds data of its own. Byte loads and existence checks both go
 * through resolve, which filters the name and tries the extensions in turn. Set the root before
 * the first lookup, since paths are built from it on each call.
 */
#include "platform/engine/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/engine/detail/EngineState.h"

#ifndef CC_DEFAULT_ASSET_DIR
#define CC_DEFAULT_ASSET_DIR "assets"
#endif

namespace cc {

namespace fs = std::filesystem;
using engine_detail::state;

void Assets::setRoot(const std::string& dir) {
    std::string root = dir;
    // A given directory wins, then a non-empty CC_ASSET_DIR, then the compiled-in default.
    if (root.empty()) {
        const char* env = std::getenv("CC_ASSET_DIR");
        root = env && *env ? env : CC_DEFAULT_ASSET_DIR;
    }
    state().assetRoot = root;
}

const std::string& Assets::root() { return state().assetRoot; }

namespace {
// Asset names come from our own scenes, but keep them inside the tree all the same.
bool safeName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    // Compares whole path parts, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : fs::path(name))
        if (part == "..") return false;
    return true;
}
}  // namespace

std::optional<std::string> Assets::resolve(const std::string& name, const std::vector<std::string>& extensions) {
    if (!safeName(name)) return std::nullopt;
    // The order of the extensions is the priority: with {".png", ".jpg"} the .jpg is found only
    // when no .png exists.
    for (const auto& ext : extensions) {
        fs::path p = fs::path(root()) / (name + ext);
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> Assets::loadBytes(const std::string& name, const std::vector<std::string>& extensions) {
    auto path = resolve(name, extensions);
    if (!path) return std::nullopt;
    // Opening at the end makes tellg give the file size.
    std::ifstream f(*path, std::ios::binary | std::ios::ate);
    if (!f) return std::nullopt;
    // One read of the whole file: a byte-wise copy costs a large share of a scene build in
    // unoptimised builds, where scenes load their meshes each time.
    const std::streamoff size = f.tellg();
    if (size < 0) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    f.seekg(0);
    // An empty file skips the read and yields an empty vector, which callers can tell apart from
    // nullopt.
    if (size > 0 && !f.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

bool Assets::exists(const std::string& name, const std::vector<std::string>& extensions) {
    return resolve(name, extensions).has_value();
}

std::vector<std::string> Assets::list(const std::string& folder) {
    std::vector<std::string> out;
    if (!folder.empty() && !safeName(folder)) return out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. Subfolders are skipped, and two files differing only in extension give the same
    // name twice.
    for (const auto& e : fs::directory_iterator(fs::path(root()) / folder, ec))
        if (e.is_regular_file()) out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

void Assets::reportMissing(const std::string& kind, const std::string& name) {
    auto& seen = state().missingReported;
    std::string key = kind + ":" + name;
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
    seen.push_back(key);
    Log::warning("Missing " + kind + " \"" + name + "\"; using the default");
}

// Assets already handed out live on through their shared pointers. The missing-name list is kept,
// so a name that is still missing is not logged again.
void Assets::clearCache() { state().assetCaches.clear(); }

std::map<std::string, std::shared_ptr<void>>& Assets::cacheFor(std::type_index type) { return state().assetCaches[type]; }

}  // namespace cc
