#pragma once
// Pictures from the maker's servers kept in a media cache folder (VMSave's categories). Only
// what decodes is kept: bytes are decoded before they are written, the name the server gave is
// reduced to a safe file name, and the file is replaced atomically. A cached file that no
// longer decodes is dropped when it is read, so a damaged picture is fetched again next time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cc {

class Texture2D;

struct CachedPicture {
    std::shared_ptr<Texture2D> image;  // nullptr: nothing usable
    std::string fileName;              // the safe name it is kept under
};

class MediaCache {
public:
    // The picture decoded from `bytes`, stored under the safe form of `serverName` in the folder
    // of `category`. Undecodable bytes or an unusable name store nothing; the image is still
    // returned when it decodes but cannot be written (a full disk shows the picture once).
    static CachedPicture store(const std::string& category, const std::string& serverName,
                               const std::vector<uint8_t>& bytes);
    // The cached picture of that name, or nullptr (a file that does not decode is deleted).
    static std::shared_ptr<Texture2D> load(const std::string& category, const std::string& name);
    static bool contains(const std::string& category, const std::string& name);
    // File names in the folder of `category` that pass `keep`, sorted, at most `limit`.
    static std::vector<std::string> list(const std::string& category,
                                         const std::function<bool(const std::string&)>& keep, size_t limit);
};

}  // namespace cc
