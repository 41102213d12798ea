#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/ShaderPackFile.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Vorna {

class Shader;
class ShaderLibrary;

// The renderer's precompiled shader programs in one file (".vsp"), indexed by the hash of each
// program's source path. Opening reads the header, index and module table and checks them against
// the file; code and reflection data are read per program when a shader is loaded. An open pack is
// immutable and may be read from any thread; each load opens the file on its own.
class ShaderPack : public RefCounted
{
public:
	ShaderPack() = default;
	// Opens the pack. A missing file, a wrong magic or any count, index or offset that does not fit
	// the file leaves it not loaded (logged).
	explicit ShaderPack(const std::filesystem::path& path);

	bool IsLoaded() const { return m_Loaded; }
	// Whether the index holds the hash of the path, spelled exactly as given.
	bool Contains(std::string_view path) const;
	// Builds the program of a contained path (fatal when not contained), named after its file name
	// without extension. Null, logged, when its data cannot be read.
	Ref<Shader> LoadShader(std::string_view path) const;

	const ShaderPackFile& GetFile() const { return m_File; }

	// Writes every shader of the library to the path through a temporary sibling. Null, the old
	// file left as it was, when a write fails or two shaders' source paths share a key (both
	// named in the log). The returned record is not loaded and has no path.
	static Ref<ShaderPack> CreateFromLibrary(const Ref<ShaderLibrary>& library, const std::filesystem::path& path);

	// The name a packed program gets: its file name up to the last '.'.
	static std::string ShaderNameFromPath(std::string_view path);

private:
	bool ReadIndex(const std::filesystem::path& path);

	bool m_Loaded = false;
	ShaderPackFile m_File;
	std::filesystem::path m_Path;
};

} // namespace Vorna
