/*
 * Writes a configured list of values into the preference store once, when the app identifier
 * contains ".underground." or emulation is switched on. The marker preference is set after the
 * last entry, and later starts that find it above 0 skip the list.
 */
#include "framework/core/undergroundSettings.h"

#include "framework/core/About.h"
#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Prefs.h"

namespace cc {

void undergroundSettings::onEnable() {
    if (ran_) return;
    ran_ = true;
    static constexpr const char* kDone = "VelmoraUndergroundValuesSetted";
    // The marker is cleared before it is read below, so with this flag the list is applied at each
    // start and added values grow: a stored 10 with an added 5 becomes 15, then 20.
    if (VelmoraUndergroundValueResetForTest) Prefs::setInt(kDone, 0);
    bool underground = App::identifier().find(".underground.") != std::string::npos || emulateUnderground;
    if (!underground || Prefs::getInt(kDone) > 0) return;
    for (const setStoredValue& e : storedValueSettings) {
        switch (e.usedValue) {
            case valuetype::String: {
                // The configured text goes in front of the stored one: "ab" with a stored "cd"
                // gives "abcd".
                std::string v = e.stringValue + (e.addValue ? Prefs::getString(e.name) : std::string());
                Prefs::setString(e.name, v);
                if (debugOn) Log::info("Underground Settings (String): " + Prefs::getString(e.name));
                break;
            }
            case valuetype::Float: {
                float v = (e.addValue ? Prefs::getFloat(e.name, 0.0f) : 0.0f) + e.floatValue;
                Prefs::setFloat(e.name, v);
                if (debugOn) Log::info("Underground Settings (Float): " + About::floatText(Prefs::getFloat(e.name)));
                break;
            }
            case valuetype::Integer: {
                int v = (e.addValue ? Prefs::getInt(e.name, 0) : 0) + e.intValue;
                Prefs::setInt(e.name, v);
                if (debugOn) Log::info("Underground Settings (Int):" + std::to_string(Prefs::getInt(e.name)));
                break;
            }
        }
    }
    Prefs::setInt(kDone, 1);
}

}  // namespace cc
