/*
 * Runs each fade as one routine started by onStart: gather the materials, wait, swap shaders,
 * check for "_Color", then lower the alpha step by step. Both ways out send "FadeCompleted", so a
 * listener on the object can rely on it. Shader lookups share one table in the current Slots.
 */
#include "game/hazards/Fade.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

namespace cc::game {

namespace {
// Keyed by the shader's instance id; the shader itself is kept so the id stays its own.
struct ReplacementTable {
    // Each pair holds the source shader first and its replacement second, which is null when none
    // was found.
    std::map<int64_t, std::pair<std::shared_ptr<Shader>, std::shared_ptr<Shader>>> entries;
};

constexpr std::string_view kMobile = "Mobile/";
constexpr std::string_view kTransparent = "Transparent/";
}  // namespace

std::shared_ptr<Shader> Fade::GetReplacementFor(const std::shared_ptr<Shader>& shader) {
    if (!shader) return nullptr;
    auto& table = Slots::current().get<ReplacementTable>().entries;
    // A stored nullptr is an answer too, so a shader without a variant is not searched for again.
    if (auto it = table.find(shader->instanceId()); it != table.end()) return it->second.second;
    std::string name = shader->name();
    if (name.starts_with(kMobile)) name.erase(0, kMobile.size());
    std::shared_ptr<Shader> replacement;
    if (!name.starts_with(kTransparent)) replacement = Shader::find(std::string(kTransparent) + name);
    table[shader->instanceId()] = {shader, replacement};
    return replacement;
}

void Fade::onStart() { startRoutine(run()); }

Routine Fade::run() {
    if (materials.empty())
        if (auto* r = getComponent<MeshRenderer>()) materials = r->materials();
    if (waitTime > 0) co_await Seconds{waitTime};
    if (replaceShaders)
        for (auto& m : materials)
            if (m)
                if (auto replacement = GetReplacementFor(m->shader())) m->setShader(replacement);
    // Checked after the swap, since the new shader decides which properties exist. One material
    // without "_Color" stops the fade for the whole list; null entries are passed over.
    bool fadeable = true;
    for (auto& m : materials)
        if (m && !m->hasProperty("_Color")) fadeable = false;
    if (!fadeable) {
        Log::error("Material does not have a color property '_Color' so it cannot be faded.");
        if (fadeTime > 0) co_await Seconds{fadeTime};
        sceneObject().sendMessage("FadeCompleted");
        co_return;
    }
    for (float t = 0;; t += Time::deltaTime()) {
        // Tested before the division below, so a fadeTime of 0 finishes here without dividing by
        // zero. With fadeTime 2, t = 1.5 gives an alpha of 0.25.
        if (t >= fadeTime) {
            sceneObject().sendMessage("FadeCompleted");
            co_return;
        }
        for (auto& m : materials) {
            if (!m) continue;
            Color c = m->getColor("_Color");
            c.a = 1.0f - t / fadeTime;
            m->setColor("_Color", c);
        }
        co_await NextFrame{};
    }
}

}  // namespace cc::game
