#include "EditorLayer/MujocoCompileTask.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Mujoco/MujocoCompileProgress.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"

#include <exception>
#include <utility>

namespace Vorna {

namespace {

constexpr const char* LogTag = "Preparing";

MujocoCompileResult RunMujocoCompile(Scene& scene, MujocoCompileProgress& progress, const MujocoCompileFunction& compile)
{
	VN_CORE_INFO_TAG(LogTag, "Background thread: CompileMujocoInstances starting");
	try
	{
		if (compile)
			compile(scene, progress);
		else
			scene.CompileMujocoInstances(&progress);
	}
	catch (const std::exception& exception)
	{
		VN_CORE_ERROR_TAG(LogTag, "Background thread: CompileMujocoInstances FAILED: {}", exception.what());
		return { exception.what() };
	}
	catch (...)
	{
		VN_CORE_ERROR_TAG(LogTag, "Background thread: CompileMujocoInstances FAILED (unknown exception)");
		return { "unknown exception" };
	}
	VN_CORE_INFO_TAG(LogTag, "Background thread: CompileMujocoInstances finished");

	// A model that failed to parse or compile is logged by the build and leaves the root without
	// one; running the copy would simulate nothing for it while looking as if it worked.
	MujocoCompileResult result{ FindUncompiledMujocoRoot(scene) };
	if (!result.Succeeded())
		VN_CORE_ERROR_TAG(LogTag, "Background thread: CompileMujocoInstances FAILED: {}", result.Error);
	return result;
}

} // namespace

std::future<MujocoCompileResult> LaunchMujocoCompile(Ref<Scene> scene, std::shared_ptr<MujocoCompileProgress> progress, MujocoCompileFunction compile)
{
	return std::async(std::launch::async, [scene = std::move(scene), progress = std::move(progress), compile = std::move(compile)] {
		return RunMujocoCompile(*scene, *progress, compile);
	});
}

std::string FindUncompiledMujocoRoot(Scene& scene)
{
	for (const auto handle : scene.GetAllEntitiesWith<MujocoSceneComponent>())
	{
		Entity root(handle, &scene);
		const MujocoSceneComponent& component = root.GetComponent<MujocoSceneComponent>();
		if (!AssetManager::IsAssetHandleValid(component.MujocoScene))
			continue;
		if (!component.Instance || !component.Instance->IsCompiled())
			return "'" + root.Name() + "' has no compiled MuJoCo model";
	}
	return {};
}

} // namespace Vorna
