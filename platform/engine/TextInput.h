#pragma once
// The platform's text entry, as a focused text field asks for it: start and stop the text
// input (on a phone that shows and hides the on-screen keyboard, which then types through
// Input::inputString like any keyboard), tell it where the field is, and the clipboard. The
// desktop backend installs an SDL binding; a phone build installs its keyboard binding; the
// stand-in used elsewhere records what it was asked and keeps the clipboard in memory.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cc {

struct TextInputRequest {
    Rect area;               // the field on screen, pixels, origin top-left
    bool multiline = false;  // the keyboard offers a line break instead of "done"
    bool touchKeyboard = false;  // a handheld device: the on-screen keyboard is wanted
    std::string text;        // what the field holds (a phone keyboard edits a copy)
};

class TextInputProvider {
public:
    virtual ~TextInputProvider() = default;
    virtual void start(const TextInputRequest& request) = 0;
    virtual void stop() = 0;
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(const std::string& text) = 0;
};

class TextInputStandIn : public TextInputProvider {
public:
    void start(const TextInputRequest& request) override;
    void stop() override;
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(const std::string& text) override { clipboard = text; }

    bool active = false;
    bool keyboardShown = false;  // the on-screen keyboard a phone would show now
    std::vector<TextInputRequest> requests;
    std::string clipboard;
};

class TextInput {
public:
    static void start(const TextInputRequest& request);
    static void stop();
    static bool active();
    static std::string clipboardText();
    static void setClipboardText(const std::string& text);
    static void install(std::unique_ptr<TextInputProvider> provider);
    // The stand-in, nullptr when a binding is installed.
    static TextInputStandIn* standIn();
};

}  // namespace cc
