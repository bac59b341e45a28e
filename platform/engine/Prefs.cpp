/*
 * Keeps typed values in a sorted map and moves them to and from one checksummed binary file. open
 * reads the main file or, if that is missing or bad, its .bak copy. The setters change the map and
 * raise dirty_; save then writes the whole map to a .tmp file and swaps it in by renames. open has
 * to come first for anything to reach the disk, since it sets path_. serialize and deserialize
 * must mirror each other field by field.
 */
#include "platform/engine/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/engine/detail/EngineState.h"

namespace cc {

namespace {
constexpr char kMagic[4] = {'C', 'C', 'P', 'F'};
constexpr uint32_t kVersion = 1;
constexpr const char* kFileName = "prefs.dat";

// The type tag written before every entry. These numbers are in every saved file: never
// renumber them. Each tag is also the position of its type in PrefsStore::Entry, which the
// writer uses; the asserts stop a reordered variant from writing (and reading) other types.
enum class EntryTag : uint8_t { Int = 0, Float = 1, String = 2, BoolArray = 3 };
template <EntryTag tag>
using EntryType = std::variant_alternative_t<static_cast<size_t>(tag), PrefsStore::Entry>;
static_assert(std::is_same_v<EntryType<EntryTag::Int>, int>, "tag 0 is stored as int");
static_assert(std::is_same_v<EntryType<EntryTag::Float>, float>, "tag 1 is stored as float");
static_assert(std::is_same_v<EntryType<EntryTag::String>, std::string>, "tag 2 is stored as string");
static_assert(std::is_same_v<EntryType<EntryTag::BoolArray>, PrefsStore::BoolArray>, "tag 3 is stored as bool array");
static_assert(std::variant_size_v<PrefsStore::Entry> == 4, "a new type needs a new tag");

EntryTag tagOf(const PrefsStore::Entry& value) { return static_cast<EntryTag>(value.index()); }

// Table-driven CRC-32 over the first n bytes, the same one zlib computes: the text 123456789 gives
// 0xCBF43926. Changing the polynomial, start value or final inversion would make existing files
// fail their check.
uint32_t crc32(const std::string& data, size_t n) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ static_cast<uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Lowest byte first whatever the machine's own order, so 258 is written as 02 01 00 00.
// Reader::u32 expects the same.
void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A cursor over s from pos to end. A read that does not fit clears ok, leaves pos alone and
// returns zero or an empty string; no read sets ok again, so a caller can do several and test
// once. s is a reference and must outlive the reader.
struct Reader {
    const std::string& s;
    size_t pos = 0;
    size_t end;
    bool ok = true;
    uint32_t u32() {
        if (end - pos < 4) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[pos + i])) << (8 * i);
        pos += 4;
        return v;
    }
    uint8_t u8() {
        if (end - pos < 1) {
            ok = false;
            return 0;
        }
        return static_cast<uint8_t>(s[pos++]);
    }
    std::string bytes(uint32_t n) {
        // Compares with the room left: pos never passes end, so the subtraction cannot wrap,
        // however large a length the file claims.
        if (end - pos < n) {
            ok = false;
            return {};
        }
        std::string r = s.substr(pos, n);
        pos += n;
        return r;
    }
};

bool readFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

// Writes all of `data` to a new file and flushes it to the disk.
bool writeDurably(const std::string& path, const std::string& data, std::string& why) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < data.size()) {
        // write may take only part of the data, so done counts what went out and the loop
        // continues from there. After EINTR the same range is tried again.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before save renames this file into place, or a power loss could
    // leave the final name on incomplete contents.
    if (::fsync(fd) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

// A rename changes the directory, not the file, so the directory needs its own flush. Errors are
// ignored, as the new file is already in place.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}
}  // namespace

// Layout: magic, version, entry count, entries, checksum. Each entry is tag, key length, key and
// value. An int under the key "ab" takes 1 + 4 + 2 + 4 = 11 bytes, which makes a file of 27. The
// map iterates in key order, so the same entries give the same bytes.
std::string PrefsStore::serialize(const std::map<std::string, Entry>& entries) {
    std::string out(kMagic, 4);
    putU32(out, kVersion);
    putU32(out, static_cast<uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        const EntryTag tag = tagOf(value);
        out.push_back(static_cast<char>(tag));
        putU32(out, static_cast<uint32_t>(key.size()));
        out += key;
        switch (tag) {
            case EntryTag::Int: putU32(out, static_cast<uint32_t>(std::get<int>(value))); break;
            case EntryTag::Float: {
                float f = std::get<float>(value);
                uint32_t bits;
                // Copies the bit pattern; a cast would convert the value and turn 0.5 into 0.
                std::memcpy(&bits, &f, 4);
                putU32(out, bits);
                break;
            }
            case EntryTag::String: {
                const auto& s = std::get<std::string>(value);
                putU32(out, static_cast<uint32_t>(s.size()));
                out += s;
                break;
            }
            case EntryTag::BoolArray: {
                const auto& a = std::get<BoolArray>(value);
                putU32(out, static_cast<uint32_t>(a.size()));
                // Eight flags per byte, lowest bit first: 10 flags take 2 bytes, and flag 9 is bit
                // 1 of byte 1. The count is stored as well because 9 to 16 flags all take 2 bytes.
                std::string packed((a.size() + 7) / 8, '\0');
                for (size_t i = 0; i < a.size(); ++i)
                    if (a[i]) packed[i / 8] = static_cast<char>(packed[i / 8] | (1 << (i % 8)));
                out += packed;
                break;
            }
        }
    }
    // The checksum is computed before putU32 appends to out, so it covers everything but itself.
    putU32(out, crc32(out, out.size()));
    return out;
}

// Assigns out only after the whole input has passed; on failure out is untouched and why holds the
// reason. open relies on this when it passes entries_ directly.
bool PrefsStore::deserialize(const std::string& bytes, std::map<std::string, Entry>& out, std::string& why) {
    // An empty store is 16 bytes: magic, version, count and checksum, 4 each. This also keeps the
    // size minus 4 below from wrapping.
    if (bytes.size() < 16) {
        why = "truncated";
        return false;
    }
    if (std::memcmp(bytes.data(), kMagic, 4) != 0) {
        why = "not a preferences file";
        return false;
    }
    Reader tail{bytes, bytes.size() - 4, bytes.size()};
    uint32_t stored = tail.u32();
    if (stored != crc32(bytes, bytes.size() - 4)) {
        why = "checksum mismatch";
        return false;
    }
    Reader r{bytes, 4, bytes.size() - 4};
    uint32_t version = r.u32();
    if (version != kVersion) {
        why = "unknown version " + std::to_string(version);
        return false;
    }
    uint32_t count = r.u32();
    std::map<std::string, Entry> result;
    for (uint32_t i = 0; i < count && r.ok; ++i) {
        const auto tag = static_cast<EntryTag>(r.u8());
        std::string key = r.bytes(r.u32());
        if (!r.ok) break;
        switch (tag) {
            case EntryTag::Int: result[key] = static_cast<int>(r.u32()); break;
            case EntryTag::Float: {
                uint32_t bits = r.u32();
                float f;
                std::memcpy(&f, &bits, 4);
                result[key] = f;
                break;
            }
            case EntryTag::String: result[key] = r.bytes(r.u32()); break;
            case EntryTag::BoolArray: {
                uint32_t n = r.u32();
                std::string packed = r.bytes((n + 7) / 8);
                // Leaves only the switch; the loop then stops on ok. Without this test the
                // unpacking below would index an empty string.
                if (!r.ok) break;
                BoolArray a(n);
                for (uint32_t k = 0; k < n; ++k) a[k] = (static_cast<uint8_t>(packed[k / 8]) >> (k % 8)) & 1;
                result[key] = std::move(a);
                break;
            }
            // The length of an unknown type's value is unknown too, so the next entry cannot be
            // found and the whole input is refused.
            default: r.ok = false; break;
        }
    }
    if (!r.ok || r.pos != r.end) {
        why = "malformed entries";
        return false;
    }
    out = std::move(result);
    return true;
}

// After Missing or Damaged the store is empty but usable, and can be saved. Opening again drops
// unsaved changes.
PrefsStore::LoadResult PrefsStore::open(const std::string& dir, bool createDir) {
    dir_ = dir;
    path_ = (std::filesystem::path(dir) / kFileName).string();
    entries_.clear();
    dirty_ = false;
    mainDamaged_ = false;
    std::error_code ec;
    if (createDir) std::filesystem::create_directories(dir, ec);
    const std::string backup = path_ + ".bak";
    std::string bytes, why;
    if (readFile(path_, bytes)) {
        if (deserialize(bytes, entries_, why)) return LoadResult::Loaded;
        // Stays set even if the backup loads, so the next save moves this file to .damaged and
        // leaves .bak alone.
        mainDamaged_ = true;
        Log::error("Preferences file " + path_ + " is damaged (" + why + "); using the last good copy");
    }
    std::string bwhy;
    // Also reached when the main file is absent, for instance after a save that stopped between
    // its two renames.
    if (readFile(backup, bytes)) {
        if (deserialize(bytes, entries_, bwhy)) return LoadResult::LoadedBackup;
        Log::error("Preferences backup " + backup + " is damaged too (" + bwhy + "); starting empty");
        entries_.clear();
        return LoadResult::Damaged;
    }
    if (mainDamaged_) {
        Log::error("No good copy of the preferences exists; starting empty");
        return LoadResult::Damaged;
    }
    return LoadResult::Missing;
}

bool PrefsStore::save(bool force) {
    if (!dirty_ && !force) return true;
    if (path_.empty()) {
        dirty_ = false;  // an in-memory store (no data directory)
        return true;
    }
    const std::string tmp = path_ + ".tmp";
    const std::string backup = path_ + ".bak";
    std::string why;
    // Neither the main file nor the backup is touched until the new data is fully written, so a
    // full disk costs no saved copy.
    if (!writeDurably(tmp, serialize(entries_), why)) {
        ::unlink(tmp.c_str());
        if (!failing_) Log::error("Preferences could not be saved to " + path_ + ": " + why + " (will retry)");
        failing_ = true;
        return false;
    }
    // The current file becomes the last good copy (a damaged one is set aside instead, so it
    // never replaces the good copy), then the new file takes its place.
    if (exists(path_)) {
        const std::string aside = mainDamaged_ ? path_ + ".damaged" : backup;
        if (::rename(path_.c_str(), aside.c_str()) != 0)
            Log::warning("Preferences: could not keep the previous copy: " + std::string(std::strerror(errno)));
    }
    // rename puts the complete file under the final name in one step. If it fails, dirty_ stays
    // set and the next save tries again.
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        Log::error("Preferences could not be saved to " + path_ + ": " + std::strerror(errno));
        return false;
    }
    syncDirectory(dir_);
    if (failing_) Log::info("Preferences saved again to " + path_);
    failing_ = false;
    mainDamaged_ = false;
    dirty_ = false;
    return true;
}

bool PrefsStore::hasKey(const std::string& key) const { return entries_.count(key) > 0; }
void PrefsStore::deleteKey(const std::string& key) {
    if (entries_.erase(key)) dirty_ = true;
}
void PrefsStore::deleteAll() {
    // Tested before the clear, so wiping an empty store causes no write.
    if (!entries_.empty()) dirty_ = true;
    entries_.clear();
}

// A key stored with another type reads as that type's neutral value, like an absent key, except
// that ints and floats read each other.
int PrefsStore::getInt(const std::string& key, int fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}
float PrefsStore::getFloat(const std::string& key, float fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    // A float holds every whole number only up to 16777216, so a stored 16777217 reads as
    // 16777216.
    if (auto* v = std::get_if<int>(&it->second)) return static_cast<float>(*v);
    return fallback;
}
std::string PrefsStore::getString(const std::string& key, const std::string& fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}
PrefsStore::BoolArray PrefsStore::getBoolArray(const std::string& key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return {};
    if (auto* v = std::get_if<BoolArray>(&it->second)) return *v;
    return {};
}

namespace {
// Raises dirty only for a real change, so setting the same value every frame causes no writes. The
// type counts as well: float 1.0 over int 1 replaces the entry and marks the store dirty.
template <class T>
void setEntry(std::map<std::string, PrefsStore::Entry>& m, bool& dirty, const std::string& key, T v) {
    auto it = m.find(key);
    if (it != m.end()) {
        if (auto* cur = std::get_if<T>(&it->second); cur && *cur == v) return;
        it->second = std::move(v);
    } else {
        m.emplace(key, std::move(v));
    }
    dirty = true;
}
}  // namespace

void PrefsStore::setInt(const std::string& key, int v) { setEntry(entries_, dirty_, key, v); }
void PrefsStore::setFloat(const std::string& key, float v) { setEntry(entries_, dirty_, key, v); }
void PrefsStore::setString(const std::string& key, const std::string& v) { setEntry(entries_, dirty_, key, v); }
void PrefsStore::setBoolArray(const std::string& key, const BoolArray& v) { setEntry(entries_, dirty_, key, v); }

// The static calls below all go through this one store, which lives in the engine state.
PrefsStore& Prefs::store() { return engine_detail::state().prefs; }
bool Prefs::hasKey(const std::string& k) { return store().hasKey(k); }
void Prefs::deleteKey(const std::string& k) { store().deleteKey(k); }
void Prefs::deleteAll() { store().deleteAll(); }
int Prefs::getInt(const std::string& k, int f) { return store().getInt(k, f); }
float Prefs::getFloat(const std::string& k, float f) { return store().getFloat(k, f); }
std::string Prefs::getString(const std::string& k, const std::string& f) { return store().getString(k, f); }
std::vector<bool> Prefs::getBoolArray(const std::string& k) { return store().getBoolArray(k); }
void Prefs::setInt(const std::string& k, int v) { store().setInt(k, v); }
void Prefs::setFloat(const std::string& k, float v) { store().setFloat(k, v); }
void Prefs::setString(const std::string& k, const std::string& v) { store().setString(k, v); }
void Prefs::setBoolArray(const std::string& k, const std::vector<bool>& v) { store().setBoolArray(k, v); }
void Prefs::save() { store().save(); }

}  // namespace cc
