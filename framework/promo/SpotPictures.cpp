/*
 * Fetches a spot's list and the picture of one entry, as routines that deliver through a pointer.
 * Each owns its request and polls it once a frame until it has a status or is gone. The picture
 * routine tries its sources in turn and ends at the first image that decodes. The target must
 * outlive the routine, as it is written after waits, and it stays untouched when no picture is
 * found.
 */
#include "framework/promo/SpotPictures.h"

#include "framework/core/MediaCache.h"
#include "framework/core/OwnedWebRequest.h"
#include "platform/core/Log.h"
#include "platform/engine/Assets.h"
#include "platform/render/Texture2D.h"

namespace cc::promo {

Routine fetchSpotList(std::string url, WWWForm form, SpotListAnswer* out) {
    OwnedWebRequest request;
    request.web->retrieveText(url, form, 4, 10);
    while (request.web && !request.web->status) co_await NextFrame{};
    // The request can vanish during the wait. answered then stays false, which obtainSpotList
    // takes as a reason to let another caller ask.
    if (!request.web) co_return;
    out->answered = true;
    out->failure = request.web->error;
    // The list can be missing without a failure, namely when the answer was empty.
    if (!out->failure) out->list = parseSpotEntries(request.web->textResult);
}

Routine loadSpotPicture(SpotPictureRequest r, SpotPicture* out) {
    const SpotKindInfo& info = kindInfo(r.kind);
    const std::string name = pictureName(r.entry);
    const std::string prefix = r.logPrefix.empty() ? std::string(info.logPrefix) : r.logPrefix;
    // Capturing by reference holds across the waits because r is a by-value parameter and, like
    // prefix, lives in the routine's frame.
    auto debug = [&](const std::string& line) {
        if (r.debug) Log::info(prefix + line);
    };
    debug("Get Icon Image: " + name);
    // With a stepWait of 0, as the pre-download passes, the steps follow each other without a
    // pause.
    if (r.stepWait > 0) co_await Seconds{r.stepWait};
    if (MediaCache::contains(info.cacheCategory, name)) {
        debug("Load it from Cache");
        if (r.stepWait > 0) co_await Seconds{r.stepWait};
        // A cached file that does not decode is deleted here and fetched below.
        if (auto image = MediaCache::load(info.cacheCategory, name)) {
            *out = {image, PictureSource::Cache};
            co_return;
        }
    }
    const std::string resource = std::string(info.resourceFolder) + r.entry;
    // The resource path has no extension of its own; ".png" is handed over separately.
    if (auto bytes = Assets::loadBytes(resource, {kPictureExtension})) {
        if (r.stepWait > 0) co_await Seconds{r.stepWait};
        if (auto image = Texture2D::decode(bytes->data(), bytes->size(), resource)) {
            // The spot's line reads "Appspot found in Resources: <folder><name>".
            if (r.debug) Log::info((r.logPrefix.empty() ? std::string(r.kind == SpotKind::App ? "Appspot" : "Shopspot")
                                                        : r.logPrefix) +
                                   " found in Resources: " + resource + kPictureExtension);
            *out = {image, PictureSource::Resource};
            co_return;
        }
        // An undecodable built-in picture is not final: the routine goes on to the server.
        Log::warning(prefix + "the built-in picture " + resource + " does not decode");
    }
    debug("Download from Server");
    OwnedWebRequest request;
    request.web->retrieveBinary(pictureUrl(r.pictureBase, r.entry), r.form, 4, 15, true);
    while (request.web && !request.web->status) co_await NextFrame{};
    if (!request.web) co_return;
    if (request.web->error) {
        debug("Icon download - Error: " + *request.web->error);
        // The caller's picture keeps its null image here, and the pre-download stores that null to
        // keep its list aligned.
        co_return;
    }
    CachedPicture stored = MediaCache::store(info.cacheCategory, name, request.web->bytesResult);
    // Bytes that gave no image end the routine as a failed download does.
    if (!stored.image) co_return;
    if (r.stepWait > 0) co_await Seconds{r.stepWait};
    debug("Image Loaded");
    *out = {stored.image, PictureSource::Server};
}

}  // namespace cc::promo
