#include "Vorna/Renderer/ShaderRegistry.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/Pipeline.h"
#include "Vorna/Renderer/PipelineCompute.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Shader.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace Vorna {

namespace {

struct ShaderDependencies
{
	std::vector<WeakRef<PipelineCompute>> ComputePipelines;
	std::vector<WeakRef<Pipeline>> Pipelines;
	std::vector<WeakRef<Material>> Materials;

	bool Empty() const { return ComputePipelines.empty() && Pipelines.empty() && Materials.empty(); }
};

std::shared_mutex s_DependencyMutex; // guards s_Dependencies
std::unordered_map<uint64_t, ShaderDependencies> s_Dependencies;

// Macros and dirty shaders: used by start-up, the scene renderer and the 2D renderer, never from
// two threads at once.
struct GlobalShaderInfo
{
	std::map<std::string, std::map<uint64_t, WeakRef<Shader>>> ShaderGlobalMacrosMap;
	std::map<uint64_t, WeakRef<Shader>> DirtyShaders;
};
GlobalShaderInfo s_GlobalShaderInfo;
std::map<std::string, std::string> s_GlobalShaderMacros;

template<typename T>
void DropDead(std::vector<WeakRef<T>>& users)
{
	std::erase_if(users, [](const WeakRef<T>& user) { return !user.IsAlive(); });
}

// Registering is rare (pipeline and material construction), so each registration sweeps the
// registry: entries of users that are gone would otherwise pile up for ever.
template<typename T>
void Register(const Ref<Shader>& shader, WeakRef<T> user, std::vector<WeakRef<T>> ShaderDependencies::*list)
{
	std::unique_lock lock(s_DependencyMutex);
	for (auto it = s_Dependencies.begin(); it != s_Dependencies.end();)
	{
		DropDead(it->second.ComputePipelines);
		DropDead(it->second.Pipelines);
		DropDead(it->second.Materials);
		it = it->second.Empty() ? s_Dependencies.erase(it) : std::next(it);
	}
	(s_Dependencies[shader->GetHash()].*list).push_back(user);
}

} // namespace

namespace ShaderRegistry {

void ClearDependencies()
{
	std::unique_lock lock(s_DependencyMutex);
	s_Dependencies.clear();
}

void ClearGlobalMacros()
{
	s_GlobalShaderMacros.clear();
}

} // namespace ShaderRegistry

void Renderer::RegisterShaderDependency(const Ref<Shader>& shader, WeakRef<PipelineCompute> computePipeline)
{
	Register(shader, computePipeline, &ShaderDependencies::ComputePipelines);
}

void Renderer::RegisterShaderDependency(const Ref<Shader>& shader, WeakRef<Pipeline> pipeline)
{
	Register(shader, pipeline, &ShaderDependencies::Pipelines);
}

void Renderer::RegisterShaderDependency(const Ref<Shader>& shader, WeakRef<Material> material)
{
	Register(shader, material, &ShaderDependencies::Materials);
}

size_t Renderer::GetShaderDependencyCount(uint64_t shaderHash)
{
	std::shared_lock lock(s_DependencyMutex);
	const auto it = s_Dependencies.find(shaderHash);
	return it == s_Dependencies.end() ? 0 : it->second.ComputePipelines.size() + it->second.Pipelines.size() + it->second.Materials.size();
}

void Renderer::OnShaderReloaded(uint64_t shaderHash)
{
	// A copy, so rebuilding may register new users without waiting on the lock.
	ShaderDependencies users;
	{
		std::shared_lock lock(s_DependencyMutex);
		if (const auto it = s_Dependencies.find(shaderHash); it != s_Dependencies.end())
			users = it->second;
	}
	for (const WeakRef<Pipeline>& pipeline : users.Pipelines)
	{
		if (Ref<Pipeline> live = pipeline.Lock())
			live->Invalidate();
	}
	for (const WeakRef<PipelineCompute>& pipeline : users.ComputePipelines)
	{
		if (Ref<PipelineCompute> live = pipeline.Lock())
			live->CreatePipeline();
	}
	for (const WeakRef<Material>& material : users.Materials)
	{
		if (Ref<Material> live = material.Lock())
			live->OnShaderReloaded();
	}
}

void Renderer::SetGlobalMacroInShaders(const std::string& name, const std::string& value)
{
	if (auto it = s_GlobalShaderMacros.find(name); it != s_GlobalShaderMacros.end() && it->second == value)
		return;
	s_GlobalShaderMacros[name] = value;
	const auto users = s_GlobalShaderInfo.ShaderGlobalMacrosMap.find(name);
	if (users == s_GlobalShaderInfo.ShaderGlobalMacrosMap.end())
	{
		VN_CORE_WARN_TAG("Renderer", "No shaders with {} macro found", name);
		return;
	}
	for (const auto& [hash, shader] : users->second)
	{
		if (shader.IsAlive())
			s_GlobalShaderInfo.DirtyShaders[hash] = shader;
	}
}

void Renderer::AcknowledgeParsedGlobalMacros(const std::unordered_set<std::string>& macros, const Ref<Shader>& shader)
{
	for (const std::string& name : macros)
		s_GlobalShaderInfo.ShaderGlobalMacrosMap[name][shader->GetHash()] = WeakRef<Shader>(shader);
}

void Renderer::SetMacroInShader(const Ref<Shader>& shader, const std::string& name, const std::string& value)
{
	shader->SetMacro(name, value);
	s_GlobalShaderInfo.DirtyShaders[shader->GetHash()] = WeakRef<Shader>(shader);
}

bool Renderer::UpdateDirtyShaders()
{
	for (const auto& [hash, shader] : s_GlobalShaderInfo.DirtyShaders)
	{
		if (Ref<Shader> live = shader.Lock())
			live->RT_Reload(true);
	}
	s_GlobalShaderInfo.DirtyShaders.clear();
	return false;
}

const std::map<std::string, std::string>& Renderer::GetGlobalShaderMacros()
{
	return s_GlobalShaderMacros;
}

} // namespace Vorna
