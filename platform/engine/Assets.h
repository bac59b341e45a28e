#pragma once
// Loads resources by name from the generated asset tree ("cartextures/car_t_1"). A name is
// looked up with each extension a type accepts; typed results are cached per engine. A missing
// name is logged once, and callers keep their default look.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace cc {

class Assets {
public:
    static void setRoot(const std::string& dir);
    static const std::string& root();
    // Full path of the first existing file `name` + one of `extensions` ("" means as given).
    static std::optional<std::string> resolve(const std::string& name, const std::vector<std::string>& extensions);
    static std::optional<std::vector<uint8_t>> loadBytes(const std::string& name,
                                                          const std::vector<std::string>& extensions = {""});
    static bool exists(const std::string& name, const std::vector<std::string>& extensions = {""});
    // Names below a folder of the asset tree, without extension, sorted.
    static std::vector<std::string> list(const std::string& folder);

    // T provides: static std::shared_ptr<T> loadAsset(const std::string& name);
    // (it returns nullptr for a missing or unreadable asset, having logged why).
    template <class T>
    static std::shared_ptr<T> load(const std::string& name) {
        auto& cache = cacheFor(std::type_index(typeid(T)));
        auto it = cache.find(name);
        if (it != cache.end()) return std::static_pointer_cast<T>(it->second);
        std::shared_ptr<T> loaded = T::loadAsset(name);
        cache[name] = loaded;  // a miss is cached too, so it is logged once
        return loaded;
    }
    // Logs "missing asset" once per name and kind.
    static void reportMissing(const std::string& kind, const std::string& name);
    static void clearCache();

private:
    static std::map<std::string, std::shared_ptr<void>>& cacheFor(std::type_index type);
};

}  // namespace cc
