#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/DescriptorSetManager/DescriptorSetManager.h"
#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/Renderer/Image.h"

#include "Support/LogFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Vorna {

namespace {

using Type = InputDeclarationType;

// A shader with inputs in sets 0 to 3 and no device objects: the manager reads its reflection.
// Set 0: a texture paired with a sampler. Set 1: a uniform block with a dotted name. Set 2: a 2D
// storage image "u_Shared" and a cube storage image. Set 3: a sampled image also called
// "u_Shared" (a dotted name). Set 4: a 1D image, which nothing can satisfy.
Ref<VulkanShader> FixtureShader()
{
	ShaderReflectionData data;
	data.ShaderDescriptorSets.resize(5);
	auto declare = [&](uint32_t set, const std::string& name, Type type, uint32_t binding, uint32_t count = 1) {
		data.ShaderDescriptorSets[set].InputDeclarations[name] = { type, set, binding, count, name };
		ShaderResource::ImageSampler image;
		image.Name = name;
		image.ArraySize = count;
		// One table entry per binding so that the set counts as holding resources.
		data.ShaderDescriptorSets[set].SeparateTextures[binding] = image;
	};
	declare(0, "u_Texture", Type::SampledImage2D, 0);
	declare(0, "u_Sampler", Type::Sampler, 1);
	data.ShaderDescriptorSets[0].TextureSamplerPairs.push_back({ 0, 1, "u_Texture" });
	declare(1, "Camera.u_ViewProjection", Type::UniformBuffer, 0);
	declare(2, "u_Shared", Type::StorageImage2D, 0);
	declare(2, "u_Cube", Type::StorageImageCube, 1);
	declare(3, "Lighting.u_Shared", Type::SampledImage2D, 1, 4);
	declare(4, "u_Line", Type::SampledImage1D, 0);
	Ref<VulkanShader> shader = Ref<VulkanShader>::Create();
	shader->SetReflectionData(data);
	return shader;
}

DescriptorSetManager Manager(uint32_t start, uint32_t end, const Ref<VulkanShader>& shader = FixtureShader())
{
	DescriptorSetManagerSpecification specification;
	specification.Shader = shader;
	specification.DebugName = "Fixture";
	specification.StartSet = start;
	specification.EndSet = end;
	return DescriptorSetManager(specification);
}

class DescriptorSetManagerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		Log::SetTagDetails("Renderer", { true, Log::Level::Trace });
	}
	void TearDown() override { Log::Shutdown(); }

	// The log lines written while `action` ran.
	static std::string LogOf(const std::function<void()>& action)
	{
		const size_t start = TestSupport::ReadLogFile("VORNA.log").size();
		action();
		return TestSupport::ReadLogFile("VORNA.log").substr(start);
	}
};

} // namespace

TEST_F(DescriptorSetManagerTest, InputsAreAddressedByShortNameAndLaterSetsShadow)
{
	EXPECT_EQ(DescriptorSetManager::ShortName("Camera.u_ViewProjection"), "u_ViewProjection");
	EXPECT_EQ(DescriptorSetManager::ShortName("u_Texture"), "u_Texture");
	EXPECT_EQ(DescriptorSetManager::ShortName("Block."), "");

	const DescriptorSetManager pass = Manager(1, 3);
	ASSERT_TRUE(pass.GetInputDeclaration("u_ViewProjection"));
	EXPECT_FALSE(pass.IsInputValid("Camera.u_ViewProjection"));
	EXPECT_FALSE(pass.IsInputValid("u_Texture")) << "set 0 is not managed";
	ASSERT_TRUE(pass.GetInputDeclaration("u_Shared"));
	EXPECT_EQ(pass.GetInputDeclaration("u_Shared")->Set, 3u) << "the higher set's declaration wins";
	EXPECT_EQ(pass.GetInputs().at(2).size(), 2u) << "both bindings keep their inputs";
	EXPECT_EQ(pass.GetInputs().at(3).at(1).Resources.size(), 4u);
	EXPECT_EQ(pass.GetFirstSetIndex(), 1u);
	EXPECT_EQ(Manager(2, 7).GetFirstSetIndex(), 2u) << "a range past the last reflected set stops there";
	EXPECT_EQ(Manager(3, 1).GetFirstSetIndex(), 0xFFFFFFFFu);
	EXPECT_TRUE(pass.GetTextureSamplerPairings().empty()) << "pairings of the managed sets only";
	EXPECT_EQ(Manager(0, 0).GetTextureSamplerPairings().at(0), 1u);
}

TEST_F(DescriptorSetManagerTest, ValidateReportsTheFirstProblem)
{
	struct Row
	{
		uint32_t Start, End;
		bool Valid;
		const char* Line;
	};
	const Row rows[] = {
		{ 3, 1, true, "" },
		{ 1, 1, false, "[MaterialPass (Fixture)] Resource is null! Camera.u_ViewProjection (1.0)" },
		{ 2, 2, false, "[MaterialPass (Fixture)] Resource is null! u_Cube (2.1)" },
		{ 3, 3, false, "[MaterialPass (Fixture)] Resource is null! Lighting.u_Shared (3.1)" },
		{ 4, 4, false, "[MaterialPass (Fixture)] Required resource is wrong type! 0 but needs 4" },
	};
	for (const Row& row : rows)
	{
		const DescriptorSetManager manager = Manager(row.Start, row.End);
		bool valid = !row.Valid;
		const std::string log = LogOf([&] { valid = manager.Validate(); });
		EXPECT_EQ(valid, row.Valid) << row.Start << ".." << row.End;
		if (*row.Line)
			EXPECT_NE(log.find(row.Line), std::string::npos) << log;
	}

	// An input with no entry for a declared binding.
	ShaderReflectionData data = FixtureShader()->GetReflectionData();
	Ref<VulkanShader> shader = Ref<VulkanShader>::Create();
	shader->SetReflectionData(data);
	DescriptorSetManager missing = Manager(1, 1, shader);
	data.ShaderDescriptorSets[1].InputDeclarations = { { "u_Late", { Type::UniformBuffer, 1, 5, 1, "u_Late" } } };
	shader->SetReflectionData(data);
	const std::string log = LogOf([&] { EXPECT_FALSE(missing.Validate()); });
	EXPECT_NE(log.find("[MaterialPass (Fixture)] No input resource for 1.5"), std::string::npos) << log;
	EXPECT_NE(log.find("[MaterialPass (Fixture)] Required resource is u_Late (1)"), std::string::npos) << log;
}

TEST_F(DescriptorSetManagerTest, StoredKindsAndWhatSatisfiesThem)
{
	using In = MaterialPassInputType;
	EXPECT_EQ(DescriptorSetManager::StoredTypeOf(Type::StorageImageCube), In::TextureCube);
	EXPECT_EQ(DescriptorSetManager::StoredTypeOf(Type::SampledImage1D), In::None);
	EXPECT_EQ(DescriptorSetManager::StoredTypeOf(Type(42)), In::None);
	EXPECT_TRUE(DescriptorSetManager::IsWritable(Type::StorageBuffer));
	EXPECT_FALSE(DescriptorSetManager::IsWritable(Type::SampledImage2D));
	struct Row
	{
		Type Declared;
		In Stored;
		bool Accepted, CheckFirst;
	};
	const Row rows[] = {
		{ Type::UniformBuffer, In::UniformBufferSet, true, true },
		{ Type::StorageBuffer, In::StorageBuffer, true, true },
		{ Type::SampledImage2D, In::Image2D, true, false },
		{ Type::SampledImage2D, In::Texture2D, true, true },
		{ Type::StorageImage2D, In::Image2D, true, false },
		{ Type::StorageImageCube, In::Image2D, true, false },
		{ Type::StorageImageCube, In::TextureCube, true, true },
		{ Type::SampledImageCube, In::Texture2D, false, true },
		{ Type::StorageImage1D, In::Image2D, false, true },
	};
	for (const Row& row : rows)
	{
		bool checkFirst = false;
		EXPECT_EQ(DescriptorSetManager::Accepts(row.Declared, row.Stored, checkFirst), row.Accepted) << uint32_t(row.Declared) << " " << uint32_t(row.Stored);
		if (row.Accepted)
			EXPECT_EQ(checkFirst, row.CheckFirst) << uint32_t(row.Declared);
	}
}

TEST_F(DescriptorSetManagerTest, UnknownNamesAreReportedAndChangeNothing)
{
	DescriptorSetManager manager = Manager(0, 0);
	const std::string log = LogOf([&] { manager.SetInput("u_Missing", Ref<Image2D>()); });
	EXPECT_NE(log.find("[MaterialPass (Fixture)] Input u_Missing not found"), std::string::npos);
	EXPECT_EQ(manager.GetUpdateState(), DescriptorSetManager::UpdateState::Initial);
	manager.SetInputFormat("u_Missing", RHI::Format::RGBA8_UNORM);
	EXPECT_EQ(manager.GetUpdateState(), DescriptorSetManager::UpdateState::Initial);
	manager.SetInputFormat("u_Texture", RHI::Format::SRGBA8_UNORM);
	EXPECT_EQ(manager.GetUpdateState(), DescriptorSetManager::UpdateState::InputsChanged);
	EXPECT_EQ(manager.GetInputs().at(0).at(0).Format, RHI::Format::SRGBA8_UNORM);
}

} // namespace Vorna
