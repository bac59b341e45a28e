#pragma once
// The two exchanges every promotion spot makes, as routines its own routines await: the list
// request, and the picture of one entry (the media cache first, then the app's built-in
// resource, then the server). A downloaded picture is decoded before it is cached, and a cached
// file that no longer decodes is dropped (MediaCache). A request object belongs to the routine
// that made it: it is released when the routine ends or is stopped with its owner.
#include <memory>
#include <optional>
#include <string>

#include "framework/promo/SpotList.h"
#include "framework/promo/SpotVariant.h"
#include "platform/engine/Routine.h"
#include "platform/net/WWWForm.h"

namespace cc {

class Texture2D;

namespace promo {

struct SpotListAnswer {
    bool answered = false;               // false: the request went away unanswered
    std::optional<std::string> failure;  // the request's error text
    std::optional<SpotEntries> list;     // nullopt: no list (an error or an empty answer)
};
// POST of `form` to `url`, request type "text", time-outs 4 and 10 s.
Routine fetchSpotList(std::string url, WWWForm form, SpotListAnswer* out);

struct SpotPictureRequest {
    SpotKind kind = SpotKind::App;
    std::string pictureBase;  // whole URL the encoded entry and ".png" are appended to
    std::string entry;        // a usable entry (usableEntry)
    WWWForm form;
    float stepWait = 0;       // game seconds waited between the steps (the spot's 0.1 s)
    bool debug = false;
    std::string logPrefix;    // of the debug lines; empty: the spot's own ("Appspot: ")
};
enum class PictureSource { None, Cache, Resource, Server };
struct SpotPicture {
    std::shared_ptr<Texture2D> image;  // nullptr: nothing to show
    PictureSource source = PictureSource::None;
};
// The icon request is type "binary" with time-outs 4 and 15 s, kept across scene loads.
Routine loadSpotPicture(SpotPictureRequest request, SpotPicture* out);

}  // namespace promo
}  // namespace cc
