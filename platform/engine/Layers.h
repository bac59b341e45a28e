/*
 * Represents a set of layers as a 32-bit mask with one bit per layer number. The mask helpers are
 * constexpr and build on bit(), whereas the name functions consult a table at run time.
 */
#pragma once
// The 32 named layers and layer masks.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace cc {

class LayerMask {
public:
    static constexpr uint32_t Everything = 0xFFFFFFFFu;
    static constexpr uint32_t Nothing = 0;
    // -1 for an unknown name.
    static int nameToLayer(std::string_view name);
    static std::string layerToName(int layer);
    // Mask with the named layers' bits; unknown names are skipped.
    static uint32_t getMask(std::initializer_list<std::string_view> names);
    // The range test comes before the shift because shifting by a negative count or by 32 or more
    // is undefined. Layer 5 gives 0x20; an out-of-range layer gives 0, so with() and without()
    // return the mask unchanged and contains() is false.
    static constexpr uint32_t bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
    static constexpr bool contains(uint32_t mask, int layer) { return (mask & bit(layer)) != 0; }
    static constexpr uint32_t with(uint32_t mask, int layer) { return mask | bit(layer); }
    static constexpr uint32_t without(uint32_t mask, int layer) { return mask & ~bit(layer); }
    // Every layer except these.
    static constexpr uint32_t allBut(std::initializer_list<int> layers) {
        // Starts full and clears one bit per layer: leaving out 2 and 5 gives 0xFFFFFFDB.
        uint32_t mask = Everything;
        for (int layer : layers) mask = without(mask, layer);
        return mask;
    }
    static void setLayerName(int layer, std::string name);

    // These are layer numbers, not masks: UI is 5, and its mask is bit(UI).
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int VMObject1 = 8;
    static constexpr int Player = 9;
    static constexpr int Ground = 10;
};

}  // namespace cc
