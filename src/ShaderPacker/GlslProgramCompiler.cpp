#include "GlslProgramCompiler.h"

#include "GlslStages.h"
#include "SpirvReflection.h"
#include "Vorna/Platform/ProcessHelper.h"
#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/Renderer/ShaderPack.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace Vorna::ShaderPacker {

namespace {

// Runs a tool and waits; its output (standard output and error together) in `output`.
bool RunTool(const std::string& program, std::vector<std::string> arguments, std::string& output)
{
	ProcessInfo info;
	info.FilePath = program;
	info.Arguments = std::move(arguments);
	info.RedirectOutput = true;
	const UUID id = ProcessHelper::StartProcess(info);
	if (id == UUID(0))
	{
		output = fmt::format("{} could not be started (is it installed?)", program);
		return false;
	}
	ProcessResult result = ProcessHelper::WaitProcess(id);
	output = std::move(result.Output);
	return result.ExitCode == 0;
}

bool ReadWords(const std::filesystem::path& path, std::vector<uint32_t>& words)
{
	std::ifstream file(path, std::ios::binary);
	std::stringstream bytes;
	bytes << file.rdbuf();
	const std::string text = bytes.str();
	if (!file || text.empty() || text.size() % 4 != 0)
		return false;
	words.resize(text.size() / 4);
	std::memcpy(words.data(), text.data(), text.size());
	return true;
}

} // namespace

Ref<VulkanShader> CompileGlslProgram(const std::string& key, const std::filesystem::path& source, const std::filesystem::path& workFolder,
	std::string& error, const std::vector<std::filesystem::path>& includeFolders)
{
	std::ifstream file(source, std::ios::binary);
	if (!file)
	{
		error = fmt::format("{}: cannot be read", source.string());
		return nullptr;
	}
	std::stringstream text;
	text << file.rdbuf();

	std::vector<GlslStage> stages;
	std::string fault;
	if (!SplitGlslStages(text.str(), stages, fault))
	{
		error = fmt::format("{}: {}", source.string(), fault);
		return nullptr;
	}

	Ref<VulkanShader> shader = Ref<VulkanShader>::Create();
	shader->SetName(ShaderPack::ShaderNameFromPath(key));
	shader->SetAssetPath(key);
	VulkanShader::ReflectionData reflection;
	VulkanShader::StageCode code;
	std::filesystem::create_directories(workFolder);
	for (const GlslStage& stage : stages)
	{
		const std::string stageName(GlslcStageName(stage.Stage));
		const std::filesystem::path stageSource = workFolder / fmt::format("{}.{}.glsl", source.stem().string(), stageName);
		const std::filesystem::path module = workFolder / fmt::format("{}.{}.spv", source.stem().string(), stageName);
		std::ofstream(stageSource, std::ios::binary) << stage.Source;

		std::string output;
		// The stage is compiled from the work folder, so the source's own folder is named too.
		std::vector<std::string> arguments = { "--target-env=vulkan1.2", fmt::format("-fshader-stage={}", stageName), "-I", source.parent_path().string() };
		for (const std::filesystem::path& folder : includeFolders)
			arguments.insert(arguments.end(), { "-I", folder.string() });
		arguments.insert(arguments.end(), { stageSource.string(), "-o", module.string() });
		if (!RunTool("glslc", std::move(arguments), output))
		{
			error = fmt::format("{} ({} stage): glslc failed:\n{}", source.string(), stageName, output);
			return nullptr;
		}
		if (!RunTool("spirv-val", { "--target-env", "vulkan1.2", module.string() }, output))
		{
			error = fmt::format("{} ({} stage): spirv-val refused the module:\n{}", source.string(), stageName, output);
			return nullptr;
		}
		if (!RunTool("spirv-cross", { module.string(), "--reflect" }, output))
		{
			error = fmt::format("{} ({} stage): spirv-cross failed:\n{}", source.string(), stageName, output);
			return nullptr;
		}
		if (!AddStageReflection(output, stage.Stage, reflection, fault))
		{
			error = fmt::format("{} ({} stage): {}", source.string(), stageName, fault);
			return nullptr;
		}
		if (!ReadWords(module, code[stage.Stage]))
		{
			error = fmt::format("{} ({} stage): glslc wrote no module", source.string(), stageName);
			return nullptr;
		}
	}
	shader->SetReflectionData(reflection);
	shader->LoadAndCreateShaders(code);
	return shader;
}

} // namespace Vorna::ShaderPacker
