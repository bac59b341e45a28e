#pragma once
// Shows the newest framework debug lines on the screen, for testers without a log console.
// Components add lines to the shared pending list (DebugMessages) while their own debug switch
// is on; every frame the streamer moves them into a short history shown in green on the text
// element of the object "Debug Streamer", anchored at one of nine screen positions.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/engine/Component.h"
#include "platform/ui/TextLayout.h"

namespace cc {

class SceneObject;

// The screen text element of "Debug Streamer": drawn at a viewport position plus a pixel offset.
class DebugScreenText : public Component {
public:
    std::string text;
    Color color = Color::white();
    Vector2 viewportPosition{0};  // 0..1, origin bottom-left
    Vector2 pixelOffset{0};       // pixels, y up
    ui::TextAnchor anchor = ui::TextAnchor::LowerLeft;
    ui::TextAnchor alignment = ui::TextAnchor::LowerLeft;
    int fontSize = 16;

    void onGui() override;
    // The rectangle the text takes on screen (GUI pixels, top-left origin).
    Rect screenRect() const;
};

class DebugStreamer : public Component {
public:
    bool showTextArea = false;
    bool showLineMovement = false;
    ui::TextAnchor anchorAt = ui::TextAnchor::LowerLeft;
    int numberOfLines = 5;
    int pixelOffset = 5;

    Ref<SceneObject> guiObj;
    Ref<DebugScreenText> guiTxt;
    ui::TextAnchor _anchorAt = ui::TextAnchor::LowerLeft;
    int _pixelOffset = 5;
    bool _showLineMovement = false;
    std::vector<std::string> messageHistory;  // newest first
    int messageHistoryLength = 0;
    std::string displayText;
    int patternIndex = 0;
    const std::vector<std::string> pattern{"-", "\\", "|", "/"};

    void onCreate() override;
    void onUpdate() override;
    void onGui() override;
    void onDisable() override;

    void SetPosition();

private:
    bool positioned_ = false;
};

}  // namespace cc
