#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/Pipeline.h"
#include "Vorna/Renderer/PipelineCompute.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Shader.h"
#include "Vorna/Renderer/ShaderRegistry.h"

#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace Vorna {

namespace {

// A shader that records what the registry asks of it.
class RecordingShader : public Shader
{
public:
	explicit RecordingShader(uint64_t hash) : m_Hash(hash), m_Name("Recording" + std::to_string(hash)) {}

	void Reload(bool) override {}
	void RT_Reload(bool forceCompile) override { Reloads.push_back(forceCompile); }
	uint64_t GetHash() const override { return m_Hash; }
	const std::string& GetName() const override { return m_Name; }
	void SetMacro(const std::string& name, const std::string& value) override { Macros.push_back(name + "=" + value); }
	const std::unordered_map<std::string, ShaderBuffer>& GetShaderBuffers() const override { return m_Buffers; }
	const std::unordered_map<std::string, ShaderResourceDeclaration>& GetResources() const override { return m_Resources; }
	RHI::ShaderHandle GetHandle() const override { return nullptr; }
	RHI::ShaderHandle GetHandle(RHI::ShaderType) const override { return nullptr; }
	const std::map<RHI::ShaderType, RHI::ShaderHandle>& GetHandles() const override { return m_Handles; }

	std::vector<bool> Reloads;
	std::vector<std::string> Macros;

private:
	uint64_t m_Hash;
	std::string m_Name;
	std::unordered_map<std::string, ShaderBuffer> m_Buffers;
	std::unordered_map<std::string, ShaderResourceDeclaration> m_Resources;
	std::map<RHI::ShaderType, RHI::ShaderHandle> m_Handles;
};

class ShaderRegistryTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		m_LogStart = TestSupport::ReadLogFile("VORNA.log").size();
		ShaderRegistry::ClearDependencies();
	}
	void TearDown() override
	{
		ShaderRegistry::ClearDependencies();
		ShaderRegistry::ClearGlobalMacros();
		Renderer::UpdateDirtyShaders();
		Log::Shutdown();
	}

	std::string LogSinceStart() const { return TestSupport::ReadLogFile("VORNA.log").substr(m_LogStart); }

	size_t m_LogStart = 0;
};

} // namespace

TEST_F(ShaderRegistryTest, AReloadRebuildsEveryLiveUserAsOftenAsItRegistered)
{
	Ref<Shader> shader = Ref<RecordingShader>::Create(101);
	Ref<Shader> other = Ref<RecordingShader>::Create(102);
	Ref<Pipeline> twice = Ref<Pipeline>::Create();
	Ref<PipelineCompute> compute = Ref<PipelineCompute>::Create();
	Ref<Pipeline> elsewhere = Ref<Pipeline>::Create();
	Renderer::RegisterShaderDependency(shader, WeakRef<Pipeline>(twice));
	Renderer::RegisterShaderDependency(shader, WeakRef<Pipeline>(twice));
	Renderer::RegisterShaderDependency(shader, WeakRef<PipelineCompute>(compute));
	Renderer::RegisterShaderDependency(other, WeakRef<Pipeline>(elsewhere));
	Ref<Material> material = Ref<Material>::Create(shader, "Registered by its constructor");
	EXPECT_EQ(Renderer::GetShaderDependencyCount(101), 4u);

	Renderer::OnShaderReloaded(101);
	EXPECT_EQ(twice->GetInvalidationCount(), 2u);
	EXPECT_EQ(compute->GetCreationCount(), 1u);
	EXPECT_EQ(elsewhere->GetInvalidationCount(), 0u) << "another shader's user";
	Renderer::OnShaderReloaded(999); // no entry: nothing happens
}

TEST_F(ShaderRegistryTest, UsersThatAreGoneArePrunedWhenANewOneRegisters)
{
	Ref<Shader> shader = Ref<RecordingShader>::Create(201);
	Ref<Shader> other = Ref<RecordingShader>::Create(202);
	{
		Ref<Pipeline> shortLived = Ref<Pipeline>::Create();
		Ref<PipelineCompute> shortLivedCompute = Ref<PipelineCompute>::Create();
		Renderer::RegisterShaderDependency(shader, WeakRef<Pipeline>(shortLived));
		Renderer::RegisterShaderDependency(other, WeakRef<PipelineCompute>(shortLivedCompute));
		Renderer::OnShaderReloaded(201);
	}
	EXPECT_EQ(Renderer::GetShaderDependencyCount(201), 1u) << "a dead user stays until the next registration";

	Ref<Pipeline> survivor = Ref<Pipeline>::Create();
	Renderer::RegisterShaderDependency(shader, WeakRef<Pipeline>(survivor));
	EXPECT_EQ(Renderer::GetShaderDependencyCount(201), 1u);
	EXPECT_EQ(Renderer::GetShaderDependencyCount(202), 0u) << "other shaders' dead users go too";
	Renderer::OnShaderReloaded(201);
	EXPECT_EQ(survivor->GetInvalidationCount(), 1u);
}

TEST_F(ShaderRegistryTest, MacrosMarkTheirShadersDirtyAndNothingRecompiles)
{
	auto shader = Ref<RecordingShader>::Create(301);
	Renderer::AcknowledgeParsedGlobalMacros({ "__VN_REGISTRY_TEST_USED" }, shader);

	EXPECT_FALSE(Renderer::UpdateDirtyShaders()) << "nothing dirty";
	Renderer::SetGlobalMacroInShaders("__VN_REGISTRY_TEST_USED", "1");
	EXPECT_EQ(Renderer::GetGlobalShaderMacros().at("__VN_REGISTRY_TEST_USED"), "1");
	// Dirty shaders are asked to recompile (forced), but programs only come from the shader pack:
	// no shader changed, so the call says so.
	EXPECT_FALSE(Renderer::UpdateDirtyShaders());
	EXPECT_EQ(shader->Reloads, std::vector<bool>{ true });
	Renderer::UpdateDirtyShaders();
	EXPECT_EQ(shader->Reloads.size(), 1u) << "the dirty set was emptied";

	Renderer::SetGlobalMacroInShaders("__VN_REGISTRY_TEST_USED", "1"); // unchanged value: not dirty again
	Renderer::UpdateDirtyShaders();
	EXPECT_EQ(shader->Reloads.size(), 1u);

	Renderer::SetMacroInShader(shader, "LOCAL", "2");
	EXPECT_EQ(shader->Macros, std::vector<std::string>{ "LOCAL=2" });
	Renderer::UpdateDirtyShaders();
	EXPECT_EQ(shader->Reloads.size(), 2u);
}

TEST_F(ShaderRegistryTest, AMacroNoShaderUsesIsStoredAndLoggedOnce)
{
	Renderer::SetGlobalMacroInShaders("__VN_REGISTRY_TEST_UNUSED", "7");
	Renderer::SetGlobalMacroInShaders("__VN_REGISTRY_TEST_UNUSED", "7");
	EXPECT_EQ(Renderer::GetGlobalShaderMacros().at("__VN_REGISTRY_TEST_UNUSED"), "7");
	const std::string log = LogSinceStart();
	const std::string line = "No shaders with __VN_REGISTRY_TEST_UNUSED macro found";
	const size_t first = log.find(line);
	ASSERT_NE(first, std::string::npos);
	EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "the same value again logs nothing";
}

} // namespace Vorna
