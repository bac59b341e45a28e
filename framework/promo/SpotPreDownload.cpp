#include "framework/promo/SpotPreDownload.h"

#include "framework/promo/SpotList.h"
#include "framework/promo/SpotListExchange.h"
#include "framework/promo/SpotPictures.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"

namespace cc {

using promo::SpotKind;

SpotPreDownload::SpotPreDownload(SpotKind kind) : kind_(kind) {}
appSpotPreDownload::appSpotPreDownload() : SpotPreDownload(SpotKind::App) { IconArray = "appSpotsImgAndroid"; }
shopSpotPreDownload::shopSpotPreDownload() : SpotPreDownload(SpotKind::Shop) { IconArray = "shopSpotsImgAndroid"; }

void SpotPreDownload::onCreate() {
    for (SpotPreDownload* other : SceneObject::findObjectsOfType<SpotPreDownload>(true))
        if (other != this && other->kind_ == kind_ && !other->duplicate_) {
            duplicate_ = true;
            destroy(&sceneObject());
            return;
        }
    dontDestroyOnLoad(&sceneObject());
}

void SpotPreDownload::onStart() {
    if (duplicate_) return;
    // Only the Android endpoints are served in this build; the settings keep the others.
    const promo::SpotEndpoints android = promo::spotEndpoints(kind_, promo::SpotVariant::Android);
    if (myIconListAndroid.empty()) myIconListAndroid = android.list;
    if (myIconUrlAndroid.empty()) myIconUrlAndroid = android.pictureBase;
    startRoutine(startWork());
}

Routine SpotPreDownload::startWork() {
    const promo::SpotKindInfo& info = promo::kindInfo(kind_);
    // The common query is built by the start-up; nothing can be asked without it.
    while (!GlobalVariables::find() || GlobalVariables::find()->global_app_query.empty()) co_await NextFrame{};
    premiumApp = GlobalVariables::find()->premiumApp;
    if (premiumApp) activeFlag() = false;
    if (debugOn) Log::info(std::string(info.preDownloadLogPrefix) + "Active = " + (activeFlag() ? "True" : "False"));
    const std::optional<promo::SpotVariant> variant = promo::variantOfPictureList(kind_, IconArray);
    if (!activeFlag() || !variant) {
        finished_ = true;
        co_return;
    }
    const WWWForm form = promo::listForm(GlobalVariables::find()->global_app_query, false);
    co_await Seconds{2};
    co_await promo::obtainSpotList(kind_, *variant, myIconListAndroid, form, info.preDownloadLogPrefix, debugOn);
    GlobalVariables* g = GlobalVariables::find();
    if (!g) {
        finished_ = true;
        co_return;
    }
    listArray = *promo::spotGlobals(*g, kind_, *variant).entries;
    // Only the entries a draw can pick are loaded (the list holds no others).
    for (size_t i = 0; i < listArray.size(); ++i) {
        myPictureName = promo::pictureName(listArray[i]);
        promo::SpotPicture picture;
        // Arguments of an awaited routine are named first: temporaries in a co_await inside a
        // loop are destroyed twice by the compiler in use.
        promo::SpotPictureRequest request{kind_, myIconUrlAndroid, listArray[i], form, 0, debugOn,
                                          info.preDownloadLogPrefix};
        co_await promo::loadSpotPicture(std::move(request), &picture);
        g = GlobalVariables::find();
        if (!g) break;
        promo::SpotGlobals globals = promo::spotGlobals(*g, kind_, *variant);
        // Index-aligned with the entries: element i is entry i's picture or null.
        if (globals.pictures->size() == i) globals.pictures->push_back(picture.image);
    }
    finished_ = true;
}

namespace promo {
void createPreDownloads() {
    if (!SceneObject::findObjectOfType<appSpotPreDownload>(true))
        SceneObject::create("App Spot Predownload")->addComponent<appSpotPreDownload>();
    if (!SceneObject::findObjectOfType<shopSpotPreDownload>(true))
        SceneObject::create("Shop Spot Predownload")->addComponent<shopSpotPreDownload>();
}
}  // namespace promo

}  // namespace cc
