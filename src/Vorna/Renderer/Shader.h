#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/RHI/ShaderModule.h"
#include "Vorna/Renderer/ShaderUniform.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace Vorna {

// One shader program of the renderer. Programs are compiled offline into the shader pack; the
// program itself holds no compiler, so a shader made from a source path has no stages.
class Shader : public RefCounted
{
public:
	~Shader() override = default;

	// Asks the render thread to rebuild the program from its sources. Any thread.
	virtual void Reload(bool forceCompile = false) = 0;
	// The render-thread part of Reload.
	virtual void RT_Reload(bool forceCompile) = 0;
	// The hash of the program's source path (Identifier::Hash, zero-extended); the shader pack's key.
	virtual uint64_t GetHash() const = 0;
	// The shader library's key.
	virtual const std::string& GetName() const = 0;
	// A preprocessor macro for the next reload.
	virtual void SetMacro(const std::string& name, const std::string& value) = 0;
	virtual const std::unordered_map<std::string, ShaderBuffer>& GetShaderBuffers() const = 0;
	virtual const std::unordered_map<std::string, ShaderResourceDeclaration>& GetResources() const = 0;
	// The device shader of the first stage (the lowest stage value); null without stages.
	virtual RHI::ShaderHandle GetHandle() const = 0;
	// The device shader of a stage the program has (null when the device refused it); asking for
	// a stage the program lacks is a broken invariant.
	virtual RHI::ShaderHandle GetHandle(RHI::ShaderType stage) const = 0;
	virtual const std::map<RHI::ShaderType, RHI::ShaderHandle>& GetHandles() const = 0;

	// A shader of the source path for the current graphics interface; null without one.
	static Ref<Shader> Create(const std::string& path, bool forceCompile = false, bool disableOptimization = false);
	// Always null: programs cannot be compiled from text at run time.
	static Ref<Shader> CreateFromString(const std::string& source);
};

} // namespace Vorna
