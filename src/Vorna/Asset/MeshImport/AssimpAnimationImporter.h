#pragma once

#include "Vorna/Animation/Skeleton.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct aiScene;

// What a model file read by Assimp holds for animation: its skeleton, where that skeleton sits in
// the scene, and the names of its clips. Building clips from the file's tracks belongs to the
// animation subsystem. Pure functions of the scene: any thread.
namespace Vorna::AssimpAnimationImporter {

// The skeleton hidden in the scene's node tree: every node that is a mesh bone, or whose animation
// channel moves it away from its own transform, and every node between two of them, rooted at the
// first node from the top that is a bone or has two children with bones below them. Bones are in
// depth-first pre-order, so parents come first. Null without a scene or without bones.
std::unique_ptr<Skeleton> ImportSkeleton(const aiScene* scene);

// The transforms of the nodes above the skeleton's first bone, from the scene root down; the
// identity when the scene, the skeleton, its bones or that bone's node are missing.
glm::mat4 GetSkeletonTransform(const aiScene* scene, const Skeleton* skeleton);

// The part of an Assimp clip name after its last '|' (exporters prefix the armature's name).
std::string SanitiseAnimationName(std::string_view name);
// The sanitised names of the scene's clips in file order; empty without a scene.
std::vector<std::string> GetAnimationNames(const aiScene* scene);
// The index of the first clip whose sanitised name is `name`; 0xFFFFFFFF when none is.
uint32_t GetAnimationIndex(const aiScene* scene, std::string_view name);

} // namespace Vorna::AssimpAnimationImporter
