#pragma once

#include "Vorna/Core/Ref.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna {

// How the grid's pipeline is built: a full-screen quad drawn with the "FloorGrid" shader over the
// scene, neither culled nor depth-tested nor writing depth (the shader fades against the scene's
// depth itself).
struct FloorGridPipelineDescription
{
	struct VertexInput
	{
		std::string Name;
		uint32_t Components = 0; // 32-bit floats
		uint32_t Offset = 0;     // bytes
	};

	std::string ShaderName = "FloorGrid";
	std::vector<VertexInput> Layout { { "a_Position", 3, 0 }, { "a_TexCoord", 2, 12 } };
	uint32_t Stride = 20; // bytes per vertex of the renderer's full-screen quad
	bool BackfaceCulling = false;
	bool DepthTest = false;
	bool DepthWrite = false;
	// Pass-level inputs and what the backend binds to them.
	std::string CameraInput = "Camera";            // the scene renderer's camera uniform buffer set
	std::string DepthTextureInput = "u_DepthTexture"; // the scene's depth image
	std::string DebugName = "FloorGrid";
};

// The renderer side of the floor grid: builds its pipeline, material pass and material, takes
// the settings as material uniforms (push constants) and records the draw. The grid itself only
// decides what to upload and when. Main thread.
class FloorGridBackend : public RefCounted
{
public:
	// Builds pipeline, material pass (inputs bound, validated, baked) and material.
	virtual void Create(const FloorGridPipelineDescription& description) = 0;
	virtual void SetUniform(const std::string& name, const glm::vec4& value) = 0;
	virtual void SetUniform(const std::string& name, float value) = 0;
	// Begins the grid's render pass (no clear), binds the pipeline, draws the full-screen quad
	// with the material and ends the pass.
	virtual void DrawFullscreenQuad() = 0;
};

// The editor's ground grid drawn over the scene: axis, minor, major and metre lines fading with
// distance and against the scene's depth. The drawing is the "FloorGrid" shader's; this class
// holds its settings and writes them before every draw. Main thread.
class FloorGrid : public RefCounted
{
public:
	glm::vec4 XAxisColor { 0.9f, 0.2f, 0.2f, 0.75f }; // RGBA
	glm::vec4 ZAxisColor { 0.2f, 0.4f, 0.95f, 0.75f };
	glm::vec4 MinorColor { 0.7f, 0.7f, 0.7f, 0.25f };
	glm::vec4 MajorColor { 0.85f, 0.85f, 0.85f, 0.45f };
	glm::vec4 MeterColor { 0.92f, 0.82f, 0.5f, 0.55f };
	float BaseCellSize = 1.0f;  // metres between minor lines
	float FadeDistance = 400.0f; // metres from the camera where the grid has faded out
	float AxisLineWidthPx = 1.8f;  // pixels
	float MinorLineWidthPx = 1.0f; // pixels
	float MajorLineWidthPx = 1.5f; // pixels
	float MeterLineWidthPx = 1.2f; // pixels
	float DepthFadeRange = 0.5f; // metres over which the grid fades behind scene geometry

	// Builds the backend's GPU objects and uploads the settings once.
	void Init(const Ref<FloorGridBackend>& backend);
	// Writes every setting under its "u_Settings." name: the five colours, then the seven floats.
	void UploadSettings();
	// Uploads the settings and records the draw. Only after Init.
	void Render();

	const Ref<FloorGridBackend>& GetBackend() const { return m_Backend; }

private:
	Ref<FloorGridBackend> m_Backend;
};

} // namespace Vorna
