#pragma once
// The spinning "loading" image drawn in front of everything while a scene loads (on the
// persistent object "Loading Indicator" of the first scene). It stays two frames after a load
// ends, can be held for a while by loadingTimer, and keeps the banners away meanwhile.
#include <memory>

#include "platform/engine/Component.h"

namespace cc {

class Texture2D;
namespace ui {
class Font;
}

class loadingActivityIndicator : public Component {
public:
    bool ObjectActive = false;
    std::shared_ptr<Texture2D> loadImage;
    std::shared_ptr<Texture2D> backgroundTexture;
    bool fullScreenBackground = false;
    std::shared_ptr<ui::Font> myFont;
    // Layout settings the drawing does not use.
    float guiRatio = 0, sWidth = 0, sHeigth = 0;
    bool LeftTop = false, MiddleTop = false, RightTop = false, LeftMiddle = false, Middle = true, RightMiddle = false,
         LeftBottom = false, MiddleBottom = false, RightBottom = false;
    int marginOverall = 0, marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    float myProportion = 0, imageSizeY = 0, imageSizeX = 0;
    float rotAngle = 0;
    float savedTime = 0;
    int setToFront = -3000000;
    bool timeOut = false;
    int timeCount = 4;
    bool keepAcrossScenes = true;
    int ObjectActiveTimer = 2;
    bool timerRunning = false;

    void onCreate() override;
    void onUpdate() override;
    void onGui() override;

    // Keeps the indicator shown for `seconds`. The wait runs on real time, so a paused game
    // (time scale 0, as behind the quit menu) does not hold the spinner for ever.
    Routine loadingTimer(float seconds);

    // The indicator of the persistent object, or nullptr.
    static loadingActivityIndicator* find();

private:
    void setBannerSuppression(bool on);
};

}  // namespace cc
