// Builds the renderer's shader pack from GLSL at build time: the program itself holds no shader
// compiler, so every usable shader comes from this pack.
//   ShaderPacker --manifest <ShaderPack.json> --output <ShaderPack.vsp> [--work <folder>] [--include <folder>]...
#include "GlslProgramCompiler.h"
#include "PackerManifest.h"

#include "Vorna/Core/Identifier.h"
#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/ShaderPack.h"

#include <fmt/format.h>

#include <cstdio>
#include <map>
#include <string_view>

using namespace Vorna;

namespace {

int Fail(const std::string& message)
{
	std::fprintf(stderr, "ShaderPacker: %s\n", message.c_str());
	return 1;
}

// Two programs under one key, or under one library name, would silently replace each other.
bool CheckDistinct(const std::vector<ShaderPacker::ManifestProgram>& programs, std::string& error)
{
	std::map<uint32_t, std::string> byKey;
	std::map<std::string, std::string> byName;
	for (const ShaderPacker::ManifestProgram& program : programs)
	{
		if (auto [known, added] = byKey.emplace(Identifier::Hash(program.Key), program.Key); !added)
		{
			error = fmt::format("'{}' and '{}' hash to the same key {:#010x}", known->second, program.Key, known->first);
			return false;
		}
		if (auto [known, added] = byName.emplace(ShaderPack::ShaderNameFromPath(program.Key), program.Key); !added)
		{
			error = fmt::format("'{}' and '{}' would both be named '{}'", known->second, program.Key, known->first);
			return false;
		}
	}
	return true;
}

} // namespace

int main(int argc, char** argv)
{
	std::filesystem::path manifest, output, work;
	std::vector<std::filesystem::path> includeFolders;
	for (int i = 1; i + 1 < argc; i += 2)
	{
		const std::string_view option = argv[i];
		if (option == "--manifest")
			manifest = argv[i + 1];
		else if (option == "--output")
			output = argv[i + 1];
		else if (option == "--work")
			work = argv[i + 1];
		else if (option == "--include")
			includeFolders.emplace_back(argv[i + 1]);
		else
			return Fail(fmt::format("unknown option {}", option));
	}
	if (manifest.empty() || output.empty())
		return Fail("usage: ShaderPacker --manifest <file.json> --output <pack.vsp> [--work <folder>] [--include <folder>]...");
	if (work.empty())
		work = output.parent_path() / (output.filename().string() + ".work");

	std::vector<ShaderPacker::ManifestProgram> programs;
	std::string error;
	if (!ShaderPacker::ReadManifest(manifest, programs, error) || !CheckDistinct(programs, error))
		return Fail(error);

	Ref<ShaderLibrary> library = Ref<ShaderLibrary>::Create();
	for (const ShaderPacker::ManifestProgram& program : programs)
	{
		Ref<VulkanShader> shader = ShaderPacker::CompileGlslProgram(program.Key, program.Source, work, error, includeFolders);
		if (!shader)
			return Fail(error);
		library->Add(shader);
	}
	if (!ShaderPack::CreateFromLibrary(library, output))
		return Fail(fmt::format("could not write {}", output.string()));
	std::printf("ShaderPacker: %zu programs written to %s\n", programs.size(), output.string().c_str());
	return 0;
}
