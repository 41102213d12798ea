#pragma once

#include "Vorna/Core/Ref.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Vorna {

class Shader;
class ShaderPack;

// The renderer's shader programs by name. Filled on the thread that starts the renderer while no
// other thread reads it; read from any thread afterwards.
class ShaderLibrary : public RefCounted
{
public:
	ShaderLibrary();
	~ShaderLibrary() override;

	// Stores the shader under its name, replacing one of that name.
	void Add(const Ref<Shader>& shader);
	// Makes the program of a source path available under its name: from the pack when it holds
	// the path (spelled exactly) and compiling is not forced, else from the source path.
	void Load(std::string_view path, bool forceCompile = false, bool disableOptimization = false);
	// A shader of the source path under the given name.
	void Load(std::string_view name, const std::string& path);
	// Opens a shader pack and makes it the library's pack; on failure (logged) the library keeps
	// no pack. True when the pack loaded.
	bool LoadShaderPack(const std::filesystem::path& path);

	// The shader of the name; throws std::out_of_range for a name never stored.
	const Ref<Shader>& Get(const std::string& name) const;
	const std::unordered_map<std::string, Ref<Shader>>& GetShaders() const { return m_Shaders; }
	const Ref<ShaderPack>& GetShaderPack() const { return m_ShaderPack; }

private:
	std::unordered_map<std::string, Ref<Shader>> m_Shaders;
	Ref<ShaderPack> m_ShaderPack;
};

} // namespace Vorna
