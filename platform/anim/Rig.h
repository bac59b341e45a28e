#pragma once
// A figure's skeleton as data: named bones with a parent and a local bind pose. Loaded from the
// asset tree ("<name>.rig", written by tools/makeassets next to the figure's skinned meshes) or
// built in code; build() makes the bone objects of one figure, and bindposes() gives the
// matching bind poses a skinned mesh needs.
//   ccrig 1
//   b <name> <parent index or -1> px py pz qx qy qz qw
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cc {

class SceneObject;

struct RigBone {
    std::string name;
    int parent = -1;  // an earlier bone, or -1 for a bone directly under the figure
    Vector3 localPosition{0.0f};
    Quaternion localRotation{1, 0, 0, 0};
};

class Rig {
public:
    std::vector<RigBone> bones;

    int add(const std::string& name, int parent, const Vector3& localPosition,
            const Quaternion& localRotation = Quaternion(1, 0, 0, 0));
    int indexOf(const std::string& name) const;
    // Bone poses relative to the figure, in rig order.
    std::vector<Matrix4> figureMatrices() const;
    // Per bone: figure space to the bone's space (what a mesh modelled in figure space needs).
    std::vector<Matrix4> bindposes() const;
    // Creates the bones as children of `figure` (in rig order, each under its parent).
    std::vector<SceneObject*> build(SceneObject& figure) const;

    std::string serialize() const;
    // nullptr (and one log line naming `what`) on bad input: a parent that is not an earlier
    // bone, a number that is not finite, an unknown record.
    static std::shared_ptr<Rig> parse(const std::string& text, const std::string& what);
    static std::shared_ptr<Rig> loadAsset(const std::string& name);
};

}  // namespace cc
