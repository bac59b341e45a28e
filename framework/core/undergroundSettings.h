#pragma once
// Seeds stored values once in the "underground" build variant.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace cc {

enum class valuetype { Float = 0, Integer = 1, String = 2 };

struct setStoredValue {
    std::string name;
    valuetype usedValue = valuetype::Float;
    int intValue = 0;
    std::string stringValue;
    float floatValue = 0.0f;
    bool addValue = false;
};

class undergroundSettings : public Component {
public:
    std::vector<setStoredValue> storedValueSettings;
    bool debugOn = false;
    bool emulateUnderground = false;
    bool VelmoraUndergroundValueResetForTest = false;

    // Seeds when the component first becomes active.
    void onEnable() override;

private:
    bool ran_ = false;
};

}  // namespace cc
