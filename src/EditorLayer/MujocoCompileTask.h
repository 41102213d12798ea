#pragma once

#include "Vorna/Core/Ref.h"

#include <functional>
#include <future>
#include <memory>
#include <string>

namespace Vorna {

class Scene;
struct MujocoCompileProgress;

// What the background compile of a run copy's MuJoCo models came to.
struct MujocoCompileResult
{
	std::string Error; // why the copy cannot run; empty when it compiled

	bool Succeeded() const { return Error.empty(); }
};

// The compile itself; Scene::CompileMujocoInstances unless a caller supplies another (tests hold
// it back or make it throw).
using MujocoCompileFunction = std::function<void(Scene& scene, MujocoCompileProgress& progress)>;

// Starts the compile of `scene`'s MuJoCo instances on a thread of its own. The task holds its own
// references to the scene and the progress, so the caller may drop both while it runs; until the
// future is ready nothing else may touch the scene. The task never throws: a compile that throws,
// or that leaves a MuJoCo root whose asset is valid without a compiled model, is logged and
// reported through the result. `compile` null runs Scene::CompileMujocoInstances.
std::future<MujocoCompileResult> LaunchMujocoCompile(Ref<Scene> scene, std::shared_ptr<MujocoCompileProgress> progress, MujocoCompileFunction compile);

// The error text for the first MuJoCo root of `scene` whose asset handle is valid but which has no
// compiled model; empty when every such root compiled. The thread that owns the scene.
std::string FindUncompiledMujocoRoot(Scene& scene);

} // namespace Vorna
