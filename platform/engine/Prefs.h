#pragma once
// The preference store: string keys with int, float, string and bool-array values. Absent keys
// read as 0, 0.0, "" or an empty array. It lives in one file in the app's data directory,
// replaced atomically at the end of any frame in which it changed and on pause and quit. A
// damaged file is detected (versioned header, checksum) and the last good copy is used.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace cc {

class PrefsStore {
public:
    using BoolArray = std::vector<bool>;
    using Entry = std::variant<int, float, std::string, BoolArray>;
    enum class LoadResult { Loaded, LoadedBackup, Missing, Damaged };

    PrefsStore() = default;
    // Reads `dir`/prefs.dat (or its last good copy). Never throws; damage is logged once.
    // `createDir` false leaves a missing folder missing (a reader that must not write).
    LoadResult open(const std::string& dir, bool createDir = true);
    const std::string& path() const { return path_; }

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    BoolArray getBoolArray(const std::string& key) const;
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    void setBoolArray(const std::string& key, const BoolArray& v);
    const std::map<std::string, Entry>& entries() const { return entries_; }

    bool dirty() const { return dirty_; }
    // Writes the file if anything changed (or always with force). False on a write failure,
    // which is logged; the values stay in memory and the next save tries again.
    bool save(bool force = false);

    // The file format, shared with tools that read a store without an engine.
    static std::string serialize(const std::map<std::string, Entry>& entries);
    static bool deserialize(const std::string& bytes, std::map<std::string, Entry>& out, std::string& why);

private:
    std::string dir_;
    std::string path_;
    std::map<std::string, Entry> entries_;
    bool dirty_ = false;
    bool mainDamaged_ = false;  // the main file is bad: never rotate it over the good copy
    bool failing_ = false;      // the last save failed: log again only once it recovers
};

// The running engine's store.
class Prefs {
public:
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    static void deleteAll();
    static int getInt(const std::string& key, int fallback = 0);
    static float getFloat(const std::string& key, float fallback = 0.0f);
    static std::string getString(const std::string& key, const std::string& fallback = "");
    static std::vector<bool> getBoolArray(const std::string& key);
    static void setInt(const std::string& key, int v);
    static void setFloat(const std::string& key, float v);
    static void setString(const std::string& key, const std::string& v);
    static void setBoolArray(const std::string& key, const std::vector<bool>& v);
    static void save();
    static PrefsStore& store();
};

}  // namespace cc
