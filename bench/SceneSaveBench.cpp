// Scene saving at scale: a 10k-entity scene (tag, transform, static mesh with a material, point
// light) written as a scene file, against a bare yaml-cpp emitter writing the same keys with the
// library's own number formatting (no rest pose, no identifier encoder, no ordering by UUID). A
// full save (text, saved-state hash, file) should cost little more than its text.

#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include "BenchTiming.h"
#include "SceneBenchScene.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace {

using namespace Vorna;

constexpr size_t EntityCount = 10'000;

void EmitVec3(YAML::Emitter& out, const glm::vec3& value)
{
	out << YAML::Flow << YAML::BeginSeq << value.x << value.y << value.z << YAML::EndSeq;
}

// The same document shape written straight through yaml-cpp.
std::string EmitReference(Scene& scene)
{
	YAML::Emitter out;
	out << YAML::BeginMap << YAML::Key << "Scene" << YAML::Value << scene.GetName();
	out << YAML::Key << "Entities" << YAML::Value << YAML::BeginSeq;
	for (ECS::EntityHandle handle : scene.GetRegistry().view<IDComponent>())
	{
		Entity entity(handle, &scene);
		out << YAML::BeginMap;
		out << YAML::Key << "Entity" << YAML::Value << uint64_t(entity.GetUUID());
		out << YAML::Key << "Domain" << YAML::Value << "Client";
		out << YAML::Key << "TagComponent" << YAML::Value << YAML::BeginMap << YAML::Key << "Tag" << YAML::Value << entity.Name() << YAML::EndMap;
		out << YAML::Key << "Parent" << YAML::Value << 0;
		out << YAML::Key << "Children" << YAML::Value << YAML::BeginSeq << YAML::EndSeq;
		const TransformComponent& transform = entity.GetComponent<TransformComponent>();
		out << YAML::Key << "TransformComponent" << YAML::Value << YAML::BeginMap;
		out << YAML::Key << "Position" << YAML::Value;
		EmitVec3(out, transform.Translation);
		out << YAML::Key << "Rotation" << YAML::Value;
		EmitVec3(out, transform.GetRotationEuler());
		out << YAML::Key << "Scale" << YAML::Value;
		EmitVec3(out, transform.Scale);
		out << YAML::EndMap;
		const StaticMeshComponent& mesh = entity.GetComponent<StaticMeshComponent>();
		out << YAML::Key << "StaticMeshComponent" << YAML::Value << YAML::BeginMap;
		out << YAML::Key << "AssetID" << YAML::Value << uint64_t(mesh.StaticMesh);
		out << YAML::Key << "MaterialTable" << YAML::Value << YAML::BeginMap << YAML::Key << 0 << YAML::Value << uint64_t(mesh.MaterialTable->GetMaterial(0)) << YAML::EndMap;
		out << YAML::Key << "Visible" << YAML::Value << mesh.Visible << YAML::EndMap;
		const PointLightComponent& light = entity.GetComponent<PointLightComponent>();
		out << YAML::Key << "PointLightComponent" << YAML::Value << YAML::BeginMap;
		out << YAML::Key << "Radiance" << YAML::Value;
		EmitVec3(out, light.Radiance);
		out << YAML::Key << "Intensity" << YAML::Value << light.Intensity;
		out << YAML::Key << "CastShadows" << YAML::Value << light.CastShadows;
		out << YAML::Key << "SoftShadows" << YAML::Value << light.SoftShadows;
		out << YAML::Key << "MinRadius" << YAML::Value << light.MinRadius;
		out << YAML::Key << "Radius" << YAML::Value << light.Radius;
		out << YAML::Key << "LightSize" << YAML::Value << light.LightSize;
		out << YAML::Key << "Falloff" << YAML::Value << light.Falloff;
		out << YAML::EndMap << YAML::EndMap;
	}
	out << YAML::EndSeq << YAML::EndMap;
	return out.c_str();
}

// Seconds per call of `first` and of `second`, each the best of seven calls made in turn, so that
// a change in the machine's load between the two measurements cannot decide their ratio.
std::pair<double, double> BestOfAlternating(const std::function<void()>& first, const std::function<void()>& second)
{
	using Clock = std::chrono::steady_clock;
	const auto time = [](const std::function<void()>& call) {
		const Clock::time_point start = Clock::now();
		call();
		return std::chrono::duration<double>(Clock::now() - start).count();
	};
	std::pair<double, double> best { 1e30, 1e30 };
	for (int round = 0; round < 7; ++round)
	{
		best.first = std::min(best.first, time(first));
		best.second = std::min(best.second, time(second));
	}
	return best;
}

} // namespace

int main()
{
	Ref<Scene> scene = Bench::BuildMeshAndLightScene(EntityCount);
	const std::filesystem::path path = std::filesystem::temp_directory_path() / "SceneSaveBench.vscene";

	size_t ourBytes = 0;
	size_t referenceBytes = 0;
	const auto [emit, save] = BestOfAlternating([&] { ourBytes = SceneSerializer(scene).SerializeToString(true).size(); },
		[&] { SceneSerializer(scene).Serialize(path); });
	const double reference = Bench::SecondsPerCall([&] { referenceBytes = EmitReference(*scene).size(); });
	std::filesystem::remove(path);

	const double entities = double(EntityCount);
	fmt::print("SceneSaveBench: {} entities ({} bytes; reference {} bytes)\n", EntityCount, ourBytes, referenceBytes);
	fmt::print("  scene text (rest pose + emit): {:10.0f} entities/s  {:8.2f} ms\n", entities / emit, emit * 1e3);
	fmt::print("  scene save (text + hash + file): {:8.0f} entities/s  {:8.2f} ms\n", entities / save, save * 1e3);
	fmt::print("  reference (bare yaml-cpp emit): {:9.0f} entities/s  {:8.2f} ms\n", entities / reference, reference * 1e3);
	fmt::print("  ratio scene text / reference: {:.2f}x the time\n", emit / reference);
	fmt::print("  ratio scene save / scene text: {:.2f}x the time (goal <= 1.10x: the save emits the scene once)\n", save / emit);
	return 0;
}
