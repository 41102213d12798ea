#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/FloorGrid.h"

#include <glm/mat4x4.hpp>

#include <string>

namespace Vorna {

class Framebuffer;
class Image2D;
class Material;
class MaterialPass;
class Pipeline;
class RenderCommandBuffer;
class RenderPass;
class Texture2D;
class UniformBufferSet;

// The grid's "Camera" uniform block as the shader reads it (std140): it unprojects each pixel with
// the inverse to find where the view ray meets the floor.
struct FloorGridCamera
{
	glm::mat4 ViewProjection { 1.0f };
	glm::mat4 InverseViewProjection { 1.0f };

	static FloorGridCamera FromViewProjection(const glm::mat4& viewProjection);
};
static_assert(sizeof(FloorGridCamera) == 128);

// Draws the floor grid through the renderer: a pipeline over the target framebuffer, a material
// pass holding the camera buffer and the scene's depth, a material holding the settings as push
// constants, and the renderer's full-screen quad. The draw records into the command buffer given
// by SetCommandBuffer. The target's load flags decide whether the pass clears.
class FloorGridRenderer : public FloorGridBackend
{
public:
	// sceneDepth may be null: the grid then fades against nothing (a one-texel image at depth 0, far).
	FloorGridRenderer(Ref<Framebuffer> target, Ref<UniformBufferSet> camera, Ref<Image2D> sceneDepth = nullptr);

	void SetCommandBuffer(Ref<RenderCommandBuffer> commandBuffer) { m_CommandBuffer = std::move(commandBuffer); }

	void Create(const FloorGridPipelineDescription& description) override;
	void SetUniform(const std::string& name, const glm::vec4& value) override;
	void SetUniform(const std::string& name, float value) override;
	void DrawFullscreenQuad() override;

	const Ref<Pipeline>& GetPipeline() const { return m_Pipeline; }
	const Ref<Material>& GetMaterial() const { return m_Material; }

private:
	Ref<Framebuffer> m_Target;
	Ref<UniformBufferSet> m_Camera;
	Ref<Image2D> m_SceneDepth;
	Ref<Texture2D> m_NoSceneDepth; // holds the stand-in depth image when the caller gives none
	Ref<RenderCommandBuffer> m_CommandBuffer;
	Ref<Pipeline> m_Pipeline;
	Ref<MaterialPass> m_MaterialPass;
	Ref<Material> m_Material;
	Ref<RenderPass> m_RenderPass;
};

} // namespace Vorna
