#pragma once

#include "Vorna/Renderer/Environment.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Scene/LightEnvironment.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/SceneDrawTarget.h"

#include <glm/mat4x4.hpp>

#include <string>
#include <vector>

namespace Vorna::TestSupport {

// A 2D batch that writes down what it is asked to draw. Its debug queue stands for queued debug
// commands that change the line width.
class RecordingDraw2D : public SceneDraw2D
{
public:
	struct Text
	{
		std::string String;
		glm::mat4 Transform;
		glm::vec4 Color;
	};

	std::vector<std::string> Calls;
	std::vector<Text> Strings;
	std::vector<glm::mat4> Quads;
	glm::mat4 ViewProjection{ 0.0f };
	float LineWidth = 2.0f;
	float DebugLineWidth = 9.0f; // what the replayed debug commands leave behind

	void ResetStats() override { Calls.push_back("ResetStats"); }
	void BeginScene(const glm::mat4& viewProjection, const glm::mat4&, bool) override
	{
		Calls.push_back("BeginScene");
		ViewProjection = viewProjection;
	}
	void TargetSceneFramebuffer() override { Calls.push_back("Target"); }
	void DrawQuad(const glm::mat4& transform, const glm::vec4&) override
	{
		Calls.push_back("Quad");
		Quads.push_back(transform);
	}
	void DrawQuad(const glm::mat4& transform, const Ref<Texture2D>&, float, const glm::vec4&, const glm::vec2&, const glm::vec2&) override
	{
		Calls.push_back("TexturedQuad");
		Quads.push_back(transform);
	}
	void DrawString(const std::string& text, const Ref<Font>&, const glm::mat4& transform, float, const glm::vec4& color, float, float) override
	{
		Calls.push_back("String");
		Strings.push_back({ text, transform, color });
	}
	float GetLineWidth() const override { return LineWidth; }
	void SetLineWidth(float width) override { LineWidth = width; }
	void ReplayDebugQueue() override
	{
		Calls.push_back("Debug");
		LineWidth = DebugLineWidth;
	}
	void EndScene() override { Calls.push_back("EndScene"); }
};

// A draw target that records a frame instead of drawing it: the camera and the scene's light
// records as BeginScene would copy them, and every submission.
class RecordingDrawTarget : public SceneDrawTarget
{
public:
	struct StaticSubmission
	{
		UUID Mesh;
		Ref<MaterialTable> Table;
		glm::mat4 Transform;
		bool Selected;
	};
	struct MeshSubmission
	{
		UUID Mesh;
		uint32_t Submesh;
		glm::mat4 Transform;
		size_t BoneCount;
		bool Selected;
	};

	std::vector<std::string> Calls;
	SceneRendererCamera Camera;
	LightEnvironment Lights;
	Ref<Environment> SceneEnvironment;
	float EnvironmentIntensity = -1.0f;
	float EnvironmentRotation = -1.0f;
	float SkyboxLod = -1.0f;
	std::vector<StaticSubmission> StaticMeshes;
	std::vector<MeshSubmission> Meshes;
	uint32_t SkiesBuilt = 0;
	bool FinalImage = true;
	RecordingDraw2D World2D;
	RecordingDraw2D Screen2D;

	void SetScene(const Ref<Scene>& scene) override
	{
		Calls.push_back("SetScene");
		m_Scene = scene;
	}
	void BeginScene(const SceneRendererCamera& camera) override
	{
		Calls.push_back("BeginScene");
		Camera = camera;
		Lights = m_Scene->GetLightEnvironment();
		SceneEnvironment = m_Scene->GetEnvironment();
		EnvironmentIntensity = m_Scene->GetEnvironmentIntensity();
		EnvironmentRotation = m_Scene->GetEnvironmentRotation();
		SkyboxLod = m_Scene->GetSkyboxLod();
	}
	void SubmitStaticMesh(const Ref<StaticMesh>& staticMesh, const Ref<MeshSource>&, const Ref<MaterialTable>& table, const glm::mat4& transform,
	                      bool selected) override
	{
		StaticMeshes.push_back({ staticMesh->Handle, table, transform, selected });
	}
	void SubmitMesh(const Ref<Mesh>& mesh, const Ref<MeshSource>&, uint32_t submesh, const Ref<MaterialTable>&, const glm::mat4& transform,
	                const std::vector<glm::mat4>& bones, bool selected) override
	{
		Meshes.push_back({ mesh->Handle, submesh, transform, bones.size(), selected });
	}
	void EndScene() override { Calls.push_back("EndScene"); }
	bool HasFinalImage() const override { return FinalImage; }
	SceneDraw2D* GetWorld2D() override { return &World2D; }
	SceneDraw2D* GetScreen2D() override { return &Screen2D; }
	glm::mat4 GetScreenSpaceProjection() const override { return glm::mat4(2.0f); }
	Ref<TextureCube> CreatePreethamSky(float, float, float) override
	{
		++SkiesBuilt;
		return nullptr;
	}
	Ref<TextureCube> GetBlackCubeTexture() override { return nullptr; }
	Ref<SceneRenderer> GetSceneRenderer() const override { return nullptr; }

private:
	Ref<Scene> m_Scene;
};

} // namespace Vorna::TestSupport
