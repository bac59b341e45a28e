#pragma once
// A list of listeners called in order (button clicks, value changes, trigger entries).
// Listeners added while it is being invoked run from the next invocation on.
#include <functional>
#include <vector>

namespace cc::ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    void addListener(Listener l) { listeners_.push_back(std::move(l)); }
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    void invoke(Args... args) const {
        const std::vector<Listener> copy = listeners_;
        for (const auto& l : copy)
            if (l) l(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace cc::ui
