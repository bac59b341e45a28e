/*
 * Finds writable data folders, builds the media folder tree in the first usable one, and reads and
 * writes whole files there. The folder search tries the phone's shared storage, then its internal
 * storage, then the engine's own data path where that is allowed. Saving goes through the
 * resulting folder list in order and stops at the first success. The folder list and the base
 * folder are kept in an engine slot after they are first worked out, so the storage root has to be
 * set before either is asked for.
 */
#include "framework/core/VMSave.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/App.h"

namespace fs = std::filesystem;

namespace cc {

namespace {
struct SaveState {
    std::string cachedDir;
    bool onDebug = false;
    std::optional<std::vector<std::string>> paths;
    std::string storageRoot;
};
SaveState& state() { return Slots::current().get<SaveState>(); }

// Random names for temporary and probe files; kept off the game's seeded random stream.
std::string uniqueSuffix() {
    static std::mt19937_64 gen{std::random_device{}()};
    return std::to_string(gen());
}

void debugLine(const std::string& line) {
    if (state().onDebug) Log::info(line);
}

// A relative path must stay below the folder it is joined to.
bool staysInside(const std::string& relativePath) {
    fs::path p(relativePath);
    // The check goes by path component: "a..b" passes, while "a/../b" is refused although it would
    // end up inside. A leading slash is ignored here because join puts the folder in front of it
    // anyway.
    for (const auto& part : p.relative_path())
        if (part == "..") return false;
    return true;
}

std::string join(const std::string& folder, const std::string& relativePath) {
    if (relativePath.empty()) return folder;
    // Plain string joining is deliberate: the "/" operator of fs::path would let a relative path
    // with a leading slash replace the folder.
    if (relativePath.front() == '/') return folder + relativePath;
    return folder + "/" + relativePath;
}

// Writes to a temporary file beside the target, flushes it to disk and renames it over the
// target, so the target is either the old or the whole new block.
bool writeAtomically(const std::string& path, const std::vector<uint8_t>& data) {
    // The temporary file sits in the target's folder because rename cannot cross file systems. The
    // random suffix keeps two writers of the same target apart.
    std::string tmp = path + ".tmp" + uniqueSuffix();
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    // write may take fewer bytes than asked, so the loop goes on from what was accepted. Empty
    // data skips the loop and gives an empty file.
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The flush must come before the rename; otherwise a crash could leave the new name on data
    // that had not reached the disk.
    ok = ok && ::fsync(fd) == 0;
    // close stands on the left of && so that the descriptor is released after a failed write too.
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
    std::error_code ec;
    fs::remove(tmp, ec);
    return false;
}

bool saveIn(const std::string& folder, const std::string& relativePath, const std::vector<uint8_t>& data) {
    std::string path = join(folder, relativePath);
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!fs::is_directory(parent, ec)) {
        debugLine("creating directory: " + parent.string());
        // An error here is not checked, because opening the temporary file then fails and the
        // caller moves on to the next folder.
        fs::create_directories(parent, ec);
    }
    if (writeAtomically(path, data)) return true;
    debugLine("couldn't save data to: " + path);
    return false;
}
}  // namespace

bool& VMSave::onDebug() { return state().onDebug; }
const std::string& VMSave::cachedDir() { return state().cachedDir; }
// Call this before persistentDataPaths or createdirectories: both keep their first usable result
// and do not look at a later root.
void VMSave::setStorageRoot(const std::string& root) { state().storageRoot = root; }

void VMSave::simulatePhoneStorage(const std::string& root) {
    std::error_code ec;
    // Only the parent of "files" is made. GetPersistentDataPath adds the last level itself, and
    // with no "storage" tree under a fresh root the search falls through to this internal folder.
    fs::create_directories(fs::path(root) / "data" / "data" / App::identifier(), ec);
    if (ec) Log::warning("VMSAVE could not make the simulated phone storage " + root + ": " + ec.message());
    setStorageRoot(root);
}

bool VMSave::IsDirectoryWritable(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_directory(path, ec)) return false;
    std::string probe = path + "/" + uniqueSuffix() + ".probe";
    // O_EXCL makes the probe fail rather than open a file that already exists. The folder counts
    // as writable only if the probe can be removed again as well.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return ::unlink(probe.c_str()) == 0;
}

std::string VMSave::GetPersistentDataPath(const std::vector<std::string>& components) {
    std::string path = state().storageRoot;
    for (const std::string& c : components) {
        // Each component must be a plain name, so that no component can add levels or climb out of
        // the storage root.
        if (c.empty() || c == "." || c == ".." || c.find('/') != std::string::npos) return {};
        path += "/" + c;
    }
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // At most the last level is created. If "Android/data/<id>" is absent, the result is empty and
    // the caller tries its next candidate.
    if (!fs::is_directory(parent, ec)) return {};
    if (!fs::is_directory(path, ec)) {
        debugLine("creating directory: " + path);
        fs::create_directory(path, ec);
        if (ec) {
            debugLine("couldn't create directory: " + path + " (" + ec.message() + ")");
            return {};
        }
    }
    if (IsDirectoryWritable(path)) return path;
    debugLine("persistent data path not writable: " + path);
    return {};
}

std::string VMSave::persistentDataPathInternal() {
    if (App::isEditor()) return App::persistentDataPath();
    const std::string& id = App::identifier();
    std::string path = GetPersistentDataPath({"storage", "emulated", "0", "Android", "data", id, "files"});
    if (path.empty()) path = GetPersistentDataPath({"data", "data", id, "files"});
    // Away from the phone the app's own data directory serves.
    if (path.empty() && App::platform() != RuntimePlatform::Android) path = App::persistentDataPath();
    return path;
}

const std::vector<std::string>& VMSave::persistentDataPaths() {
    SaveState& s = state();
    // Worked out once, even if the list comes out empty. The order matters: GetPersistentFile and
    // SaveData both prefer the earlier folder.
    if (!s.paths) {
        std::vector<std::string> list;
        std::string internal = persistentDataPathInternal();
        if (!internal.empty()) list.push_back(internal);
        const std::string& engineDir = App::persistentDataPath();
        if (!engineDir.empty() && engineDir != internal) list.push_back(engineDir);
        s.paths = std::move(list);
    }
    return *s.paths;
}

bool VMSave::FileExists(const std::string& path, const std::string& relativePath) {
    std::error_code ec;
    if (path.empty() || !staysInside(relativePath) || !fs::is_directory(path, ec)) return false;
    return fs::is_regular_file(join(path, relativePath), ec);
}

std::string VMSave::GetPersistentFile(const std::string& relativePath) {
    for (const std::string& folder : persistentDataPaths())
        if (FileExists(folder, relativePath)) return join(folder, relativePath);
    return {};
}

bool VMSave::SaveData(const std::string& relativePath, const std::vector<uint8_t>& data) {
    if (!staysInside(relativePath)) {
        Log::warning("VMSAVE refused a path that leaves the cache: " + relativePath);
        return false;
    }
    // A file that already exists is replaced where it was found; writing to another folder could
    // leave an old copy that GetPersistentFile finds first. If the replacement fails, all folders
    // are tried from index 0.
    std::string existing = GetPersistentFile(relativePath);
    if (!existing.empty()) {
        if (writeAtomically(existing, data)) return true;
        debugLine("couldn't save data to: " + existing);
    }
    return SaveData(relativePath, data, 0);
}

bool VMSave::SaveData(const std::string& relativePath, const std::vector<uint8_t>& data, size_t pathIndex) {
    if (!staysInside(relativePath)) {
        Log::warning("VMSAVE refused a path that leaves the cache: " + relativePath);
        return false;
    }
    const auto& folders = persistentDataPaths();
    // Folders before pathIndex are skipped; an index past the end of the list writes nothing and
    // returns false.
    for (size_t i = pathIndex; i < folders.size(); ++i)
        if (saveIn(folders[i], relativePath, data)) return true;
    debugLine("couldn't save data to any persistent data path");
    return false;
}

bool VMSave::WriteAtomically(const std::string& path, const std::vector<uint8_t>& data) {
    return writeAtomically(path, data);
}

bool VMSave::ReadData(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    // When the file cannot be opened, `out` keeps its former content.
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string VMSave::createdirectories(const std::string& category) {
    SaveState& s = state();
    // The base is stored only after the folders were attempted, and a failed search stores
    // nothing, so the next call searches again.
    if (s.cachedDir.empty()) {
        std::string base = persistentDataPathInternal();
        if (base.empty()) {
            debugLine("VMSAVE no usable folder for the media cache");
            return {};
        }
        debugLine("VMSAVE " + base + "  trying to create folders");
        std::error_code ec;
        if (!fs::is_directory(base, ec)) {
            debugLine("VMSAVE " + base + "    did not exist!");
            fs::create_directories(base, ec);
        }
        // The parent folder is listed first because create_directory makes a single level.
        for (const char* sub : {"/vm_sys_media", "/vm_sys_media/bn", "/vm_sys_media/it", "/vm_sys_media/as",
                                "/vm_sys_media/ap", "/vm_sys_media/vo", "/vm_sys_media/pp"})
            if (!fs::is_directory(base + sub, ec)) fs::create_directory(base + sub, ec);
        // On Android an empty .nomedia file tells the media scanner to keep the cached pictures
        // and videos out of the gallery.
        if (App::platform() == RuntimePlatform::Android && !fs::exists(base + "/vm_sys_media/.nomedia", ec))
            std::ofstream(base + "/vm_sys_media/.nomedia").close();
        s.cachedDir = base;
    }
    static const std::pair<const char*, const char*> kFolders[] = {
        {"appspot", "/vm_sys_media/as"},   {"interstitial", "/vm_sys_media/it"}, {"video", "/vm_sys_media/vo"},
        {"appposter", "/vm_sys_media/ap"}, {"banner", "/vm_sys_media/bn"},       {"prepostad", "/vm_sys_media/pp"},
    };
    for (const auto& [name, folder] : kFolders)
        if (category == name) return s.cachedDir + folder;
    return s.cachedDir;
}

}  // namespace cc
