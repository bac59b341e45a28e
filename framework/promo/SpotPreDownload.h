#pragma once
// The once-per-run pre-download of a promotion spot's list and pictures, so that the spots of
// later scenes show at once: one persistent object per kind (a second one destroys itself).
// Once the global object exists with its common query (and the edition is not premium), it
// waits 2 s, obtains the list (posted once per run, see SpotListExchange) and loads the picture
// of every drawable entry, in list order, into the global object's picture list (a null element
// where one failed), from the cache, the built-in resources or the server.
#include <string>
#include <vector>

#include "framework/promo/SpotVariant.h"
#include "platform/engine/Component.h"

namespace cc {

class SpotPreDownload : public Component {
public:
    // --- settings: whole URLs; empty ones take the maker's endpoints at start ---
    std::string myIconListAndroid, myIconUrlAndroid;
    std::string myIconListIosFree, myIconUrlIosFree;
    std::string myIconListWindowsPhone, myIconUrlWindowsPhone;
    std::string IconArray;  // the global picture list to fill ("appSpotsImgAndroid")
    bool debugOn = false;

    // --- run-time state ---
    std::vector<std::string> listArray;
    std::string myPictureName;
    bool premiumApp = false;

    void onCreate() override;
    void onStart() override;

    Routine startWork();
    // True once every picture of the list has been tried (or there was nothing to load).
    bool finished() const { return finished_; }
    promo::SpotKind kind() const { return kind_; }

protected:
    explicit SpotPreDownload(promo::SpotKind kind);
    virtual bool& activeFlag() = 0;

private:
    promo::SpotKind kind_;
    bool finished_ = false;
    bool duplicate_ = false;
};

class appSpotPreDownload : public SpotPreDownload {
public:
    std::string myIconListIosPremium, myIconUrlIosPremium;
    bool appSpotActive = true;
    appSpotPreDownload();

protected:
    bool& activeFlag() override { return appSpotActive; }
};

class shopSpotPreDownload : public SpotPreDownload {
public:
    bool shopSpotActive = true;
    shopSpotPreDownload();

protected:
    bool& activeFlag() override { return shopSpotActive; }
};

namespace promo {
// Makes the persistent pre-download objects of both spots (once per run; later calls find them).
void createPreDownloads();
}  // namespace promo

}  // namespace cc
