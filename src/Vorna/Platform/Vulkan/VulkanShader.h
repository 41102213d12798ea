#pragma once

#include "Vorna/RHI/BindingLayout.h"
#include "Vorna/RHI/ShaderTypes.h"
#include "Vorna/Renderer/Shader.h"
#include "Vorna/Renderer/ShaderResource.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vorna {

class StreamReader;
class StreamWriter;

// The Vulkan shader program: SPIR-V per stage and the reflection data that says what it binds.
// Shaders come from the shader pack, which makes an empty one, names it, reads its reflection
// record and hands it the stage code. Filled on one thread before it is shared; read-only after.
class VulkanShader : public Shader
{
public:
	using ReflectionData = ShaderReflectionData;
	using StageCode = std::map<RHI::ShaderType, std::vector<uint32_t>>;

	VulkanShader() = default;
	// A shader of a source path, named after its file name with the extension ("HZB.glsl"). It has
	// no stages: nothing compiles at run time. The flags are kept for the interface.
	VulkanShader(const std::string& path, bool forceCompile, bool disableOptimization);

	void Reload(bool forceCompile = false) override;
	void RT_Reload(bool) override {}
	uint64_t GetHash() const override;
	const std::string& GetName() const override { return m_Name; }
	void SetMacro(const std::string&, const std::string&) override {}
	const std::unordered_map<std::string, ShaderBuffer>& GetShaderBuffers() const override { return m_ReflectionData.ShaderBuffers; }
	const std::unordered_map<std::string, ShaderResourceDeclaration>& GetResources() const override { return m_ReflectionData.Resources; }
	RHI::ShaderHandle GetHandle() const override;
	RHI::ShaderHandle GetHandle(RHI::ShaderType stage) const override;
	const std::map<RHI::ShaderType, RHI::ShaderHandle>& GetHandles() const override { return m_ShaderHandles; }

	// Used by the shader pack, which names shaders after their source path. Loading thread.
	void SetName(std::string name) { m_Name = std::move(name); }
	void SetAssetPath(std::string path) { m_AssetPath = std::move(path); }
	const std::string& GetAssetPath() const { return m_AssetPath; }

	// Keeps the code of every stage and creates its device shader, replacing the stages held
	// before. Without a graphics device (the offline packer) the stages get null handles.
	void LoadAndCreateShaders(const StageCode& code);
	// One binding layout per descriptor set from the reflection data, push constants in set 0, and
	// the input declarations that name each binding. Sets past MaxDescriptorSets are refused
	// (logged): the shader then has no layouts.
	void CreateDescriptors();
	// Drops the binding layouts; stages, code and reflection data stay.
	void Release() { m_BindingLayouts.clear(); }
	const std::vector<RHI::BindingLayoutHandle>& GetBindingLayouts() const { return m_BindingLayouts; }

	static constexpr size_t MaxDescriptorSets = 8;
	const StageCode& GetShaderData() const { return m_ShaderData; }

	// Reads one reflection record at the stream's position over the shader's data. False, nothing
	// changed, for a short or garbled record.
	bool TryReadReflectionData(StreamReader* reader);
	// Writes the shader's reflection record. False on a failed write.
	bool SerializeReflectionData(StreamWriter* writer) const;
	void SetReflectionData(const ReflectionData& data);
	const ReflectionData& GetReflectionData() const { return m_ReflectionData; }

private:
	std::map<RHI::ShaderType, RHI::ShaderHandle> m_ShaderHandles;
	std::string m_AssetPath;
	std::string m_Name;
	bool m_DisableOptimization = false;
	StageCode m_ShaderData;
	ReflectionData m_ReflectionData;
	std::vector<RHI::BindingLayoutHandle> m_BindingLayouts; // entry j: descriptor set j
};

} // namespace Vorna
