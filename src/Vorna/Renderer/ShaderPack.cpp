#include "Vorna/Renderer/ShaderPack.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Identifier.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include <cstring>

namespace Vorna {

namespace {

bool IsPackStage(uint16_t stage)
{
	return stage == uint16_t(RHI::ShaderType::Vertex) || stage == uint16_t(RHI::ShaderType::Pixel) || stage == uint16_t(RHI::ShaderType::Compute);
}

// Whether every index entry and module record points inside a file of `fileSize` bytes.
bool CheckRecords(const ShaderPackFile& file, uint64_t fileSize, std::string& fault)
{
	for (const auto& [key, program] : file.Index)
	{
		if (program.ReflectionDataOffset >= fileSize)
		{
			fault = fmt::format("program {:#010x} has its reflection data beyond the end of the file", key);
			return false;
		}
		for (uint32_t module : program.ModuleIndices)
		{
			if (module >= file.Modules.size())
			{
				fault = fmt::format("program {:#010x} names module {} of {}", key, module, file.Modules.size());
				return false;
			}
		}
	}
	for (size_t i = 0; i < file.Modules.size(); i++)
	{
		const ShaderPackFile::ShaderModuleInfo& module = file.Modules[i];
		if (module.PackedSize == 0 || module.PackedSize > fileSize / 4 || module.PackedOffset > fileSize - 4 * module.PackedSize)
		{
			fault = fmt::format("module {} does not lie inside the file", i);
			return false;
		}
		if (!IsPackStage(module.Stage))
		{
			fault = fmt::format("module {} has unknown stage {:#x}", i, module.Stage);
			return false;
		}
	}
	return true;
}

} // namespace

ShaderPack::ShaderPack(const std::filesystem::path& path) : m_Path(path)
{
	m_Loaded = ReadIndex(path);
	if (!m_Loaded)
		m_File = {};
}

bool ShaderPack::ReadIndex(const std::filesystem::path& path)
{
	FileStreamReader reader(path);
	if (!reader.IsStreamGood())
		return false;
	const uint64_t fileSize = reader.GetStreamLength();

	ShaderPackFile::FileHeader& header = m_File.Header;
	if (!reader.ReadRaw(header) || std::memcmp(header.Magic, "VNSP", 4) != 0)
		return false;

	std::string fault;
	if (uint64_t(header.ProgramCount) * ShaderPackFile::IndexEntryBytes > reader.GetRemainingBytes())
		fault = fmt::format("its index of {} programs does not fit the file", header.ProgramCount);
	else if (header.ModuleCount == 0 && header.ProgramCount != 0)
		fault = "it has programs but no modules";
	for (uint32_t i = 0; fault.empty() && i < header.ProgramCount; i++)
	{
		uint32_t key = 0;
		uint32_t count = 0;
		ShaderPackFile::ShaderProgramInfo program;
		// A count of 0 is passed on as none: the array reader would take 0 as "read a count".
		if (!reader.ReadRaw(key) || !reader.ReadRaw(program.ReflectionDataOffset) || !reader.ReadRaw(count)
			|| (count != 0 && !reader.ReadArray(program.ModuleIndices, count)))
			fault = "its index is cut short";
		else
			m_File.Index[key] = std::move(program);
	}
	if (fault.empty())
	{
		if (uint64_t(header.ModuleCount) * ShaderPackFile::ModuleRecordBytes > reader.GetRemainingBytes())
			fault = fmt::format("its table of {} modules does not fit the file", header.ModuleCount);
		else
		{
			m_File.Modules.resize(header.ModuleCount);
			for (ShaderPackFile::ShaderModuleInfo& module : m_File.Modules)
				reader.ReadRaw(module);
			if (!reader.IsStreamGood())
				fault = "its module table cannot be read";
		}
	}
	if (fault.empty())
		CheckRecords(m_File, fileSize, fault);
	if (!fault.empty())
	{
		VN_CORE_ERROR_TAG("Renderer", "Shader pack {} is damaged: {}", path.string(), fault);
		return false;
	}
	return true;
}

bool ShaderPack::Contains(std::string_view path) const
{
	return m_File.Index.contains(Identifier::Hash(path));
}

std::string ShaderPack::ShaderNameFromPath(std::string_view path)
{
	const size_t slash = path.find_last_of("/\\");
	std::string_view fileName = slash == std::string_view::npos ? path : path.substr(slash + 1);
	const size_t dot = fileName.rfind('.');
	if (dot == std::string_view::npos)
		return std::string(path);
	return std::string(fileName.substr(0, dot));
}

Ref<Shader> ShaderPack::LoadShader(std::string_view path) const
{
	const auto entry = m_File.Index.find(Identifier::Hash(path));
	VN_CORE_VERIFY(entry != m_File.Index.end());
	const ShaderPackFile::ShaderProgramInfo& program = entry->second;

	Ref<VulkanShader> shader = Ref<VulkanShader>::Create();
	shader->SetName(ShaderNameFromPath(path));
	shader->SetAssetPath(std::string(path));

	FileStreamReader reader(m_Path);
	VulkanShader::StageCode code;
	for (uint32_t moduleIndex : program.ModuleIndices)
	{
		const ShaderPackFile::ShaderModuleInfo& module = m_File.Modules[moduleIndex];
		reader.SetStreamPosition(module.PackedOffset);
		std::vector<uint32_t>& words = code[RHI::ShaderType(module.Stage)];
		words.clear();
		reader.ReadArray(words, uint32_t(module.PackedSize));
	}
	reader.SetStreamPosition(program.ReflectionDataOffset);
	if (!reader.IsStreamGood() || !shader->TryReadReflectionData(&reader))
	{
		VN_CORE_ERROR_TAG("Renderer", "Shader '{}' in shader pack {} cannot be read", path, m_Path.string());
		return nullptr;
	}
	shader->LoadAndCreateShaders(code);
	shader->CreateDescriptors();
	return shader;
}

Ref<ShaderPack> ShaderPack::CreateFromLibrary(const Ref<ShaderLibrary>& library, const std::filesystem::path& path)
{
	Ref<ShaderPack> pack = Ref<ShaderPack>::Create();
	ShaderPackFile& file = pack->m_File;

	std::vector<Ref<VulkanShader>> shaders;
	std::map<uint32_t, std::string> pathsByKey;
	uint32_t moduleNumber = 0;
	for (const auto& [name, shader] : library->GetShaders())
	{
		Ref<VulkanShader> vulkanShader = shader.As<VulkanShader>();
		const uint32_t key = uint32_t(vulkanShader->GetHash());
		const auto [known, added] = pathsByKey.emplace(key, vulkanShader->GetAssetPath());
		if (!added)
		{
			VN_CORE_ERROR_TAG("Renderer", "Shader pack {}: '{}' and '{}' share the key {:#010x}; rename one", path.string(), known->second,
				vulkanShader->GetAssetPath(), key);
			return nullptr;
		}
		for (const auto& [stage, words] : vulkanShader->GetShaderData())
		{
			if (words.empty())
			{
				VN_CORE_ERROR_TAG("Renderer", "Shader pack {}: '{}' has a stage without code", path.string(), vulkanShader->GetAssetPath());
				return nullptr;
			}
		}
		ShaderPackFile::ShaderProgramInfo& program = file.Index[key];
		for (size_t i = 0; i < vulkanShader->GetShaderData().size(); i++)
			program.ModuleIndices.push_back(moduleNumber++);
		shaders.push_back(vulkanShader);
	}
	file.Header.ProgramCount = uint32_t(shaders.size());
	file.Header.ModuleCount = moduleNumber;

	FileStreamWriter writer(path);
	writer.WriteRaw(file.Header);
	const uint64_t indexPosition = writer.GetStreamPosition();
	uint64_t indexBytes = 0;
	for (const auto& [key, program] : file.Index)
		indexBytes += ShaderPackFile::IndexEntryBytes + 4 * program.ModuleIndices.size();
	writer.WriteZero(indexBytes);
	const uint64_t moduleTablePosition = writer.GetStreamPosition();
	writer.WriteZero(uint64_t(ShaderPackFile::ModuleRecordBytes) * file.Header.ModuleCount);

	for (const Ref<VulkanShader>& shader : shaders)
	{
		file.Index[uint32_t(shader->GetHash())].ReflectionDataOffset = writer.GetStreamPosition();
		shader->SerializeReflectionData(&writer);
		for (const auto& [stage, words] : shader->GetShaderData())
		{
			ShaderPackFile::ShaderModuleInfo& module = file.Modules.emplace_back();
			module.PackedOffset = writer.GetStreamPosition();
			module.PackedSize = words.size();
			module.Stage = uint16_t(stage);
			writer.WriteArray(words, false);
		}
	}

	writer.SetStreamPosition(indexPosition);
	for (const auto& [key, program] : file.Index)
	{
		writer.WriteRaw(key);
		writer.WriteRaw(program.ReflectionDataOffset);
		writer.WriteRaw(uint32_t(program.ModuleIndices.size()));
		writer.WriteArray(program.ModuleIndices, false);
	}
	writer.SetStreamPosition(moduleTablePosition);
	for (const ShaderPackFile::ShaderModuleInfo& module : file.Modules)
		writer.WriteRaw(module);

	if (!writer.Close())
	{
		VN_CORE_ERROR_TAG("Renderer", "Could not write shader pack {}", path.string());
		return nullptr;
	}
	return pack;
}

} // namespace Vorna
