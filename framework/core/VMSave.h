#pragma once
// The media cache: folders under "/vm_sys_media" in the app's data directory, and byte blocks
// written so that a reader never finds a partial file. Paths that may be missing ("null") are
// returned as empty strings. Process-wide state lives in an engine slot.
#include <cstdint>
#include <string>
#include <vector>

namespace cc {

class VMSave {
public:
    // The folder of a media category ("appspot", "interstitial", "video", "appposter", "banner",
    // "prepostad"; anything else: the base folder). The first call makes the folder tree.
    static std::string createdirectories(const std::string& category);

    static std::string persistentDataPathInternal();
    // "/" + components joined by "/" below the storage root, created if its parent exists and
    // returned when writable; "" otherwise.
    static std::string GetPersistentDataPath(const std::vector<std::string>& components);
    static bool IsDirectoryWritable(const std::string& path);
    static const std::vector<std::string>& persistentDataPaths();
    static std::string GetPersistentFile(const std::string& relativePath);
    static bool FileExists(const std::string& path, const std::string& relativePath);
    static bool SaveData(const std::string& relativePath, const std::vector<uint8_t>& data);
    static bool SaveData(const std::string& relativePath, const std::vector<uint8_t>& data, size_t pathIndex);

    // Gates every log line of the media cache.
    static bool& onDebug();
    // The base folder once the tree was made ("" before).
    static const std::string& cachedDir();
    // Where the phone's storage paths ("/storage/emulated/0/...", "/data/data/...") are looked
    // up; "" is the real file-system root. Tests point it at a temporary folder.
    static void setStorageRoot(const std::string& root);
    // A phone simulated on a computer (a handheld device preset): its storage is the folder
    // `root`, holding the app's own internal folder as a phone's system makes it at install,
    // so the media cache has its phone place there.
    static void simulatePhoneStorage(const std::string& root);

    // Reads a whole file; false when it is missing or unreadable.
    static bool ReadData(const std::string& path, std::vector<uint8_t>& out);
    // Writes a whole file through a temporary file beside it, flushed and renamed over it, so
    // a reader finds the old or the whole new block, never a part.
    static bool WriteAtomically(const std::string& path, const std::vector<uint8_t>& data);
};

}  // namespace cc
