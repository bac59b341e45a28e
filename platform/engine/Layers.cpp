/*
 * Holds the names of the 32 layers and translates between names and numbers. Lookups and renames
 * go through the table found in Slots::current(), which starts with the built-in names filled in
 * and the other entries empty.
 */
#include "platform/engine/Layers.h"

#include <array>

#include "platform/core/Slots.h"

namespace cc {

namespace {
struct LayerTable {
    std::array<std::string, 32> names;
    LayerTable() {
        names[LayerMask::Default] = "Default";
        names[LayerMask::TransparentFX] = "TransparentFX";
        names[LayerMask::IgnoreRaycast] = "Ignore Raycast";
        names[LayerMask::Water] = "Water";
        names[LayerMask::UI] = "UI";
        names[LayerMask::VMObject1] = "VMObject1";
        names[LayerMask::Player] = "Player";
        names[LayerMask::Ground] = "Ground";
    }
};
LayerTable& table() { return Slots::current().get<LayerTable>(); }
}  // namespace

int LayerMask::nameToLayer(std::string_view name) {
    const auto& n = table().names;
    // Empty entries are skipped, so an empty name gives -1 instead of the first unnamed layer. If
    // two layers share a name, the lower number wins.
    for (int i = 0; i < 32; ++i)
        if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::layerToName(int layer) {
    return layer >= 0 && layer < 32 ? table().names[static_cast<size_t>(layer)] : std::string();
}

uint32_t LayerMask::getMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    // An unknown name gives -1, for which bit() returns 0, leaving the mask as it was.
    for (auto n : names) m |= bit(nameToLayer(n));
    return m;
}

void LayerMask::setLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) table().names[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace cc
