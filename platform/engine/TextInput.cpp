#include "platform/engine/TextInput.h"

#include "platform/core/Slots.h"

namespace cc {

namespace {
struct TextInputService {
    std::unique_ptr<TextInputProvider> provider;
    bool active = false;
    TextInputProvider& get() {
        if (!provider) provider = std::make_unique<TextInputStandIn>();
        return *provider;
    }
};
TextInputService& service() { return Slots::current().get<TextInputService>(); }
}  // namespace

void TextInputStandIn::start(const TextInputRequest& request) {
    active = true;
    keyboardShown = request.touchKeyboard;
    requests.push_back(request);
}

void TextInputStandIn::stop() {
    active = false;
    keyboardShown = false;
}

void TextInput::start(const TextInputRequest& request) {
    // A repeated start is passed on too, so the provider sees each new request.
    service().active = true;
    service().get().start(request);
}

void TextInput::stop() {
    // Without a start before it, stop does nothing.
    if (!service().active) return;
    service().active = false;
    service().get().stop();
}

bool TextInput::active() { return service().active; }
std::string TextInput::clipboardText() { return service().get().clipboardText(); }
void TextInput::setClipboardText(const std::string& text) { service().get().setClipboardText(text); }
void TextInput::install(std::unique_ptr<TextInputProvider> provider) { service().provider = std::move(provider); }
TextInputStandIn* TextInput::standIn() { return dynamic_cast<TextInputStandIn*>(&service().get()); }

}  // namespace cc
