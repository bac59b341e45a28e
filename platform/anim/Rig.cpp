/*
 * Holds a skeleton as a flat bone list and turns it into matrices, scene objects or text, and back
 * from text. The code relies on each parent standing before its children: matrices and objects are
 * made in one forward pass that looks up the parent's finished entry. Parsing enforces that order
 * and hands back a rig once the whole text has been accepted.
 */
#include "platform/anim/Rig.h"

#include <cmath>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/TextRecords.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"

namespace cc {

// parent must be -1 or an index returned by an earlier call, as figureMatrices and build use it
// directly as a subscript.
int Rig::add(const std::string& name, int parent, const Vector3& localPosition, const Quaternion& localRotation) {
    bones.push_back({name, parent, localPosition, localRotation});
    return static_cast<int>(bones.size()) - 1;
}

int Rig::indexOf(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<Matrix4> Rig::figureMatrices() const {
    std::vector<Matrix4> m(bones.size(), Matrix4(1.0f));
    for (size_t i = 0; i < bones.size(); ++i) {
        const RigBone& b = bones[i];
        const Matrix4 local = Mat::TRS(b.localPosition, b.localRotation, Vector3(1.0f));
        // The parent's matrix is already complete here. A root at y = 1 with a child at local y =
        // 0.5 puts the child at y = 1.5 in the figure.
        m[i] = b.parent >= 0 ? m[static_cast<size_t>(b.parent)] * local : local;
    }
    return m;
}

std::vector<Matrix4> Rig::bindposes() const {
    std::vector<Matrix4> m = figureMatrices();
    for (auto& x : m) x = Mat::inverse(x);
    return m;
}

std::vector<SceneObject*> Rig::build(SceneObject& figure) const {
    std::vector<SceneObject*> out;
    out.reserve(bones.size());
    for (const RigBone& b : bones) {
        // out grows in rig order, so a parent index finds the object created for that bone.
        SceneObject* parent = b.parent >= 0 ? out[static_cast<size_t>(b.parent)] : &figure;
        SceneObject* o = SceneObject::create(b.name, parent);
        o->transform().setLocalPosition(b.localPosition);
        o->transform().setLocalRotation(b.localRotation);
        out.push_back(o);
    }
    return out;
}

// Rotations are written x, y, z, w. Reading splits fields at whitespace, so a bone name must
// contain none.
std::string Rig::serialize() const {
    std::ostringstream o;
    o << "ccrig 1\n";
    for (const RigBone& b : bones)
        o << "b " << b.name << ' ' << b.parent << ' ' << b.localPosition.x << ' ' << b.localPosition.y << ' '
          << b.localPosition.z << ' ' << b.localRotation.x << ' ' << b.localRotation.y << ' ' << b.localRotation.z << ' '
          << b.localRotation.w << '\n';
    return o.str();
}

std::shared_ptr<Rig> Rig::parse(const std::string& text, const std::string& what) {
    auto fail = [&](int line, const std::string& why) -> std::shared_ptr<Rig> {
        Log::warning("Rig \"" + what + "\" is not readable (line " + std::to_string(line) + ": " + why + ")");
        return nullptr;
    };
    auto rig = std::make_shared<Rig>();
    const TextRecordsResult read = readTextRecords(text, "ccrig", 1, [&](const std::string& tag, std::istringstream& ls) -> std::string {
        if (tag != "b") return "unknown record \"" + tag + "\"";
        RigBone b;
        float v[7];
        if (!(ls >> b.name >> b.parent)) return "expected a name and a parent";
        for (float& x : v)
            if (!(ls >> x) || !std::isfinite(x)) return "expected seven finite numbers";
        // The bone is not in the list yet, so it cannot name itself as parent, and the first bone
        // must use -1.
        if (b.parent < -1 || b.parent >= static_cast<int>(rig->bones.size())) return "parent is not an earlier bone";
        b.localPosition = Vector3(v[0], v[1], v[2]);
        // The Quaternion constructor takes w first, while the record stores it last, hence v[6] in
        // front. Normalising removes the rounding left by the text form.
        b.localRotation = Quat::Normalize(Quaternion(v[6], v[3], v[4], v[5]));
        rig->bones.push_back(std::move(b));
        return {};
    });
    if (!read.ok) return fail(read.line, read.why);
    return rig;
}

std::shared_ptr<Rig> Rig::loadAsset(const std::string& name) {
    auto bytes = Assets::loadBytes(name, {".rig"});
    if (!bytes) {
        Assets::reportMissing("rig", name);
        return nullptr;
    }
    // A parse failure also comes back as nullptr, so callers test one result for both a missing
    // and an unreadable rig.
    return parse(std::string(bytes->begin(), bytes->end()), name);
}

}  // namespace cc
