#include "Vorna/Core/Identifier.h"
#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/ShaderPack.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace Vorna {
namespace {

using RHI::ShaderType;

Ref<VulkanShader> MakeShader(const std::string& path, VulkanShader::StageCode code, ShaderReflectionData reflection = {})
{
	Ref<VulkanShader> shader = Ref<VulkanShader>::Create();
	shader->SetName(ShaderPack::ShaderNameFromPath(path));
	shader->SetAssetPath(path);
	shader->SetReflectionData(reflection);
	shader->LoadAndCreateShaders(code);
	return shader;
}

std::string ReadBytes(const std::filesystem::path& path)
{
	std::ifstream file(path, std::ios::binary);
	std::stringstream bytes;
	bytes << file.rdbuf();
	return bytes.str();
}

template<typename T>
T At(const std::string& bytes, size_t offset)
{
	T value{};
	std::memcpy(&value, bytes.data() + offset, sizeof(T));
	return value;
}

class ShaderPackTest : public TestSupport::TemporaryFolderTest
{
protected:
	std::filesystem::path Pack() const { return m_Root / "ShaderPack.vsp"; }

	Ref<ShaderLibrary> Library(std::initializer_list<Ref<VulkanShader>> shaders)
	{
		Ref<ShaderLibrary> library = Ref<ShaderLibrary>::Create();
		for (const Ref<VulkanShader>& shader : shaders)
			library->Add(shader);
		return library;
	}
};

TEST(ShaderPathHash, MatchesTheFnvVariantWithSignWidenedBytes)
{
	const struct
	{
		const char* Path;
		uint32_t Hash;
	} cases[] = {
		{ "", 0x050C5D1F },
		{ "abc", 0x6A33DC51 },
		{ "\xC3\xA9", 0xBF32E7D3 }, // without sign widening this would differ
		{ "Resources/Shaders/FloorGrid.glsl", 0xEAC55B70 },
	};
	for (const auto& c : cases)
	{
		Ref<VulkanShader> shader = MakeShader(c.Path, {});
		EXPECT_EQ(shader->GetHash(), uint64_t(c.Hash)) << c.Path;
	}
}

TEST_F(ShaderPackTest, OneVertexAndPixelProgramHasTheDocumentedLayout)
{
	const std::string path = "Resources/Shaders/Wireframe.glsl";
	ASSERT_TRUE(ShaderPack::CreateFromLibrary(Library({ MakeShader(path, { { ShaderType::Pixel, { 7, 8 } }, { ShaderType::Vertex, { 1, 2, 3 } } }) }), Pack()));

	const std::string bytes = ReadBytes(Pack());
	// Header 16, index entry 16 + 2 x 4 = 24 at 16, module table 2 x 24 = 48 at 40, then the
	// 16-byte empty reflection record at 88 and the code: vertex 3 words, pixel 2 words.
	ASSERT_EQ(bytes.size(), 88u + 16 + 12 + 8);
	EXPECT_EQ(bytes.substr(0, 4), "VNSP");
	EXPECT_EQ(At<uint32_t>(bytes, 4), 1u);
	EXPECT_EQ(At<uint32_t>(bytes, 8), 1u);
	EXPECT_EQ(At<uint32_t>(bytes, 12), 2u);
	EXPECT_EQ(At<uint32_t>(bytes, 16), Identifier::Hash(path));
	EXPECT_EQ(At<uint64_t>(bytes, 20), 88u);
	EXPECT_EQ(At<uint32_t>(bytes, 28), 2u);
	EXPECT_EQ(At<uint32_t>(bytes, 32), 0u);
	EXPECT_EQ(At<uint32_t>(bytes, 36), 1u);
	EXPECT_EQ(At<uint64_t>(bytes, 40), 104u); // vertex first
	EXPECT_EQ(At<uint64_t>(bytes, 48), 3u);
	EXPECT_EQ(At<uint16_t>(bytes, 58), 0x1);
	EXPECT_EQ(At<uint64_t>(bytes, 64), 116u);
	EXPECT_EQ(At<uint64_t>(bytes, 72), 2u);
	EXPECT_EQ(At<uint16_t>(bytes, 82), 0x10);
	EXPECT_EQ(At<uint32_t>(bytes, 104), 1u);
	EXPECT_EQ(At<uint32_t>(bytes, 116), 7u);
}

TEST_F(ShaderPackTest, EmptyLibraryIsAHeaderThatOpens)
{
	ASSERT_TRUE(ShaderPack::CreateFromLibrary(Library({}), Pack()));
	const std::string bytes = ReadBytes(Pack());
	EXPECT_EQ(bytes, std::string("VNSP\x01\0\0\0\0\0\0\0\0\0\0\0", 16));
	ShaderPack pack(Pack());
	EXPECT_TRUE(pack.IsLoaded());
	EXPECT_TRUE(pack.GetFile().Index.empty());
	EXPECT_TRUE(pack.GetFile().Modules.empty());
}

TEST_F(ShaderPackTest, ProgramsComeBackWhole)
{
	ShaderReflectionData reflection;
	reflection.ShaderDescriptorSets.resize(1);
	reflection.ShaderDescriptorSets[0].SeparateTextures[0] = { 0, 0, 2, 1, "u_Texture", ShaderType::Pixel };
	reflection.PushConstantRanges.push_back({ 0x1, 0, 20 });
	const std::vector<Ref<VulkanShader>> shaders = {
		MakeShader("Resources/Shaders/A.glsl", { { ShaderType::Vertex, { 1, 2 } }, { ShaderType::Pixel, { 3 } } }, reflection),
		MakeShader("Resources/Shaders/B.glsl", { { ShaderType::Compute, { 4, 5, 6 } } }),
		MakeShader("Resources/Shaders/C.hlsl", { { ShaderType::Vertex, { 7 } } }),
	};
	Ref<ShaderLibrary> library = Library({ shaders[0], shaders[1], shaders[2] });
	ASSERT_TRUE(ShaderPack::CreateFromLibrary(library, Pack()));

	ShaderPack pack(Pack());
	ASSERT_TRUE(pack.IsLoaded());
	// The index is sorted by key; modules are numbered in the library's order, so each program's
	// modules are consecutive and the module table follows the data section.
	const ShaderPackFile& file = pack.GetFile();
	ASSERT_EQ(file.Modules.size(), 4u);
	for (size_t i = 1; i < file.Modules.size(); i++)
		EXPECT_LT(file.Modules[i - 1].PackedOffset, file.Modules[i].PackedOffset);
	std::vector<uint32_t> libraryOrder;
	for (const auto& [name, shader] : library->GetShaders())
		libraryOrder.push_back(file.Index.at(uint32_t(shader->GetHash())).ModuleIndices.front());
	EXPECT_TRUE(std::is_sorted(libraryOrder.begin(), libraryOrder.end()));

	for (const Ref<VulkanShader>& original : shaders)
	{
		Ref<VulkanShader> loaded = pack.LoadShader(original->GetAssetPath()).As<VulkanShader>();
		ASSERT_TRUE(loaded);
		EXPECT_EQ(loaded->GetName(), original->GetName());
		EXPECT_EQ(loaded->GetHash(), original->GetHash());
		EXPECT_EQ(loaded->GetShaderData(), original->GetShaderData());
		// Loading derives the input declarations from the record, as the original does here.
		original->CreateDescriptors();
		EXPECT_EQ(loaded->GetReflectionData(), original->GetReflectionData());
	}
}

TEST_F(ShaderPackTest, LibraryFindsProgramsOnlyUnderTheExactPath)
{
	ASSERT_TRUE(ShaderPack::CreateFromLibrary(Library({ MakeShader("Resources/Shaders/Wireframe.glsl", { { ShaderType::Vertex, { 1 } } }) }), Pack()));
	ShaderLibrary library;
	ASSERT_TRUE(library.LoadShaderPack(Pack()));

	for (const char* spelling : { "./Resources/Shaders/Wireframe.glsl", "Resources\\Shaders\\Wireframe.glsl", "resources/shaders/wireframe.glsl" })
		EXPECT_FALSE(library.GetShaderPack()->Contains(spelling)) << spelling;

	library.Load("Resources/Shaders/Wireframe.glsl");
	const Ref<Shader>& shader = library.Get("Wireframe");
	ASSERT_TRUE(shader);
	EXPECT_EQ(shader->GetHash(), Identifier::Hash("Resources/Shaders/Wireframe.glsl"));
	EXPECT_THROW(library.Get("Missing"), std::out_of_range);
}

TEST(ShaderPackNames, FileNameUpToTheLastDot)
{
	const struct
	{
		const char* Path;
		const char* Name;
	} cases[] = {
		{ "Resources/Shaders/PostProcessing/Bloom.glsl", "Bloom" },
		{ "Resources\\Shaders\\Skybox.glsl", "Skybox" },
		{ "Resources/Shaders/ImGui.hlsl", "ImGui" },
		{ "Shaders/v1.2/Grid", "Shaders/v1.2/Grid" }, // no dot in the file name: the whole path as given
		{ "Grid", "Grid" },
	};
	for (const auto& c : cases)
		EXPECT_EQ(ShaderPack::ShaderNameFromPath(c.Path), c.Name) << c.Path;
}

TEST_F(ShaderPackTest, DamagedPacksAreNotLoaded)
{
	ASSERT_TRUE(ShaderPack::CreateFromLibrary(
		Library({ MakeShader("Resources/Shaders/A.glsl", { { ShaderType::Vertex, { 0x07230203, 2 } }, { ShaderType::Pixel, { 0x07230203 } } }) }), Pack()));
	const std::string good = ReadBytes(Pack());
	ASSERT_EQ(good.size(), 88u + 16 + 12);

	struct Case
	{
		const char* Name;
		size_t Offset; // where `Value` is written; SIZE_MAX truncates to `Value` bytes instead
		uint64_t Value;
		size_t Width;
	};
	const Case cases[] = {
		{ "wrong magic", 0, 0x50534E58, 4 },
		{ "cut inside the header", SIZE_MAX, 10, 0 },
		{ "program count beyond the file", 8, 1000, 4 },
		{ "no modules under a non-empty index", 12, 0, 4 },
		{ "module count beyond the file", 12, 1000, 4 },
		{ "module index beyond the table", 32, 2, 4 },
		{ "reflection offset beyond the file", 20, 5000, 8 },
		{ "module code past the end", 48, 100, 8 },
		{ "module of no words", 48, 0, 8 },
		{ "module offset past the end", 40, 1ull << 62, 8 },
		{ "unknown stage", 58, 0x8, 2 },
		{ "cut inside the module table", SIZE_MAX, 70, 0 },
	};
	for (const Case& c : cases)
	{
		std::string bytes = good;
		if (c.Offset == SIZE_MAX)
			bytes.resize(c.Value);
		else
			std::memcpy(bytes.data() + c.Offset, &c.Value, c.Width);
		const std::filesystem::path damaged = m_Root / "Damaged.vsp";
		TestSupport::WriteTextFile(damaged, bytes);

		EXPECT_FALSE(ShaderPack(damaged).IsLoaded()) << c.Name;
		ShaderLibrary library;
		ASSERT_TRUE(library.LoadShaderPack(Pack()));
		EXPECT_FALSE(library.LoadShaderPack(damaged)) << c.Name;
		EXPECT_FALSE(library.GetShaderPack()) << c.Name;
	}
	EXPECT_FALSE(ShaderPack(m_Root / "Missing.vsp").IsLoaded());
}

TEST_F(ShaderPackTest, WriterRefusesSharedKeysAndFailedWritesLeavingTheOldPack)
{
	ASSERT_TRUE(ShaderPack::CreateFromLibrary(Library({}), Pack()));
	const std::string before = ReadBytes(Pack());

	// Two paths with the same 32-bit hash would share one index entry.
	ASSERT_EQ(Identifier::Hash("Resources/Shaders/S77165.glsl"), Identifier::Hash("Resources/Shaders/S1180020.glsl"));
	EXPECT_FALSE(ShaderPack::CreateFromLibrary(Library({ MakeShader("Resources/Shaders/S77165.glsl", { { ShaderType::Vertex, { 1 } } }),
												   MakeShader("Resources/Shaders/S1180020.glsl", { { ShaderType::Vertex, { 2 } } }) }),
		Pack()));
	EXPECT_FALSE(ShaderPack::CreateFromLibrary(Library({ MakeShader("Resources/Shaders/Empty.glsl", { { ShaderType::Vertex, {} } }) }), Pack()));
	EXPECT_EQ(ReadBytes(Pack()), before);

	// A folder where the pack should go: the write fails.
	std::filesystem::create_directories(m_Root / "Folder.vsp");
	EXPECT_FALSE(ShaderPack::CreateFromLibrary(Library({ MakeShader("Resources/Shaders/A.glsl", { { ShaderType::Vertex, { 1 } } }) }), m_Root / "Folder.vsp"));
	EXPECT_TRUE(std::filesystem::is_directory(m_Root / "Folder.vsp"));
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Root), std::filesystem::directory_iterator()), 2) << "no temporary file is left";
}

} // namespace
} // namespace Vorna
