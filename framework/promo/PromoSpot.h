#pragma once
// What the app spot and the shop spot share: a picture drawn at random (weighted by list order)
// from the maker's list, reloaded every `waitTimeNextReload` seconds of real time while shown,
// and a tap that asks the server for the link behind it and opens it, with the framework's
// spinner over the screen while it waits (5 s of game time at most, or until the app comes back
// from the store; where the link opens beside the running app, until it has been handed on).
//
// The picture routine (createIconList) takes the list from the global object (posted once per
// run, see SpotListExchange), draws an entry, and loads its picture: the pre-downloaded one,
// else the cache, a built-in resource or the server. A reload draws again from the same list; the
// old picture stays until the new one has loaded, and stays when the new one fails.
//
// Time in the drawing passes: state that moves with frame time (the spinner's clock, the app
// spot's grow-in and pulse) advances in the Repaint pass only, so it moves once per frame
// however many input events the frame had. Taps while the spinner is up start no second request.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/GlobalVariables.h"
#include "framework/promo/SpotVariant.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"
#include "platform/net/WWWForm.h"

namespace cc {

class Texture2D;

class PromoSpot : public Component {
public:
    // --- settings ---
    std::string myIconListAndroid, myIconUrlAndroid, myRedirectURLAndroid;
    std::string myIconListIosFree, myIconUrlIosFree, myRedirectURLIosFree;
    std::string myIconListWindowsPhone, myIconUrlWindowsPhone, myRedirectURLWindowsPhone;
    float waitTimeNextReload = 300;  // seconds between two draws (real time)
    int setToFront = -1000000;       // drawing depth of the spinner (lower is in front)
    std::shared_ptr<Texture2D> loadImage, backgroundTexture;  // spinner picture and its backdrop
    bool DeactivateOnFamilyApp = false;
    bool debugOn = false;

    // --- run-time state ---
    std::string myIconList, myIconUrl, myRedirectURL;  // the chosen variant's URLs
    std::shared_ptr<Texture2D> tempImage;
    std::string myPictureName;  // entry + ".png"
    std::vector<std::string> listArray;
    std::vector<std::string> listArrayPrioClean;  // the weighted list
    bool loading = false;                          // the spinner is up
    bool premiumApp = false;
    Ref<GlobalVariables> premiumCheck;
    float timerForReload = 0;
    float rotAngle = 0, savedTime = 0;
    float deltaTimeStamp = 0;

    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onAppPause(bool paused) override;

    // Get the list if needed, draw an entry, load its picture.
    Routine createIconList();
    // The click-through of a tap: url + "?" + query, then open the answer when it is a link.
    Routine getRedirect(std::string url, std::string query);

    // The chosen platform variant (nullopt: the object's name names none).
    std::optional<promo::SpotVariant> variant() const { return variant_; }

protected:
    explicit PromoSpot(promo::SpotKind kind);
    promo::SpotKind kind() const { return kind_; }
    const promo::SpotKindInfo& info() const { return promo::kindInfo(kind_); }

    // The fields each spot names its own way.
    virtual int& spotNumber() = 0;
    virtual bool& spotActive() = 0;
    virtual bool& spotShow() = 0;
    virtual bool premiumSpot() const { return false; }
    // The variant's URLs into myIconList, myIconUrl, myRedirectURL.
    virtual void chooseUrls(promo::SpotVariant v);
    // Step after a picture loaded (tempImage holds it).
    virtual void pictureLoaded() = 0;
    // The analytics value of a click answer.
    virtual std::string clickValue(const std::string& answer) const { return answer; }

    // A tap: starts the click-through unless the spinner is already up for one.
    void tapped();
    // Starts a new draw once the reload time has passed (and no spinner is up).
    void reloadWhenDue();
    // The spinner, while `loading`; its clock moves in the Repaint pass only.
    void drawSpinner();
    // The drawing pass that counts frame time (one per frame).
    static bool repaintPass();
    void debug(const std::string& line) const;
    // premiumApp from the global object again; true when it changed.
    bool refreshPremium();

private:
    promo::SpotKind kind_;
    std::optional<promo::SpotVariant> variant_;
    bool started_ = false;
    RoutineHandle pictureRoutine_;
};

}  // namespace cc
