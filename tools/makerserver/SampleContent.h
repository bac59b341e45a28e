#pragma once
// The sample answer of every exchange: pictures, lists, network orders, waiting times and links.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace cc::maker {

struct ReceivedRequest;

struct SampleAnswer {
    int status = 200;
    std::string contentType = "text/plain";
    std::vector<uint8_t> body;
    std::string location;  // for HTTP redirects
};

class SampleContent {
public:
    // `base` is "scheme://host[:port]" of the listener that got the request, so every address
    // in an answer leads back to it.
    SampleAnswer answer(const ReceivedRequest& request, const std::string& base);

    // Folders of the served pictures (below the server root).
    static constexpr const char* kPrePostAdMedia = "/media/pp/";
    static constexpr const char* kInterstitialMedia = "/media/it/";
    static constexpr const char* kBannerMedia = "/media/bn/";
    // The sample entries of the app-spot and shop-spot lists.
    static std::vector<std::string> appSpotEntries();
    static std::vector<std::string> shopSpotEntries();

private:
    const std::vector<uint8_t>& picture(const std::string& name, int w, int h, bool jpeg);
    const std::vector<uint8_t>& icon(const std::string& name, int size);
    std::mutex mutex_;
    std::map<std::string, std::vector<uint8_t>> cache_;
};

}  // namespace cc::maker
