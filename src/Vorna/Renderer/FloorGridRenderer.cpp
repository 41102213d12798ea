#include "Vorna/Renderer/FloorGridRenderer.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialPass.h"
#include "Vorna/Renderer/Pipeline.h"
#include "Vorna/Renderer/RenderPass.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Renderer/UniformBufferSet.h"

#include <glm/matrix.hpp>

namespace Vorna {

namespace {

ShaderDataType FloatVectorType(uint32_t components)
{
	switch (components)
	{
		case 1: return ShaderDataType::Float;
		case 2: return ShaderDataType::Float2;
		case 3: return ShaderDataType::Float3;
		case 4: return ShaderDataType::Float4;
	}
	VN_CORE_VERIFY(false, "A floor grid vertex input has 1 to 4 float components");
	return ShaderDataType::None;
}

Ref<Shader> LoadGridShader(const std::string& name)
{
	const Ref<ShaderLibrary>& library = Renderer::GetShaderLibrary();
	if (!library->GetShaders().contains(name))
		library->Load("Resources/Shaders/" + name + ".glsl");
	return library->Get(name);
}

// One texel at depth 0, which is far: a scene with nothing in it hides no part of the grid.
Ref<Texture2D> MakeFarDepthTexture()
{
	TextureSpecification specification;
	specification.Width = 1;
	specification.Height = 1;
	specification.GenerateMips = false;
	specification.DebugName = "FloorGridNoSceneDepth";
	uint32_t far = 0;
	return Texture2D::Create(specification, Buffer(&far, sizeof(far)));
}

} // namespace

FloorGridCamera FloorGridCamera::FromViewProjection(const glm::mat4& viewProjection)
{
	return { viewProjection, glm::inverse(viewProjection) };
}

FloorGridRenderer::FloorGridRenderer(Ref<Framebuffer> target, Ref<UniformBufferSet> camera, Ref<Image2D> sceneDepth)
	: m_Target(std::move(target)), m_Camera(std::move(camera)), m_SceneDepth(std::move(sceneDepth))
{
	VN_CORE_VERIFY(m_Target && m_Camera, "The floor grid needs a target framebuffer and a camera buffer");
}

void FloorGridRenderer::Create(const FloorGridPipelineDescription& description)
{
	const Ref<Shader> shader = LoadGridShader(description.ShaderName);

	PipelineSpecification specification;
	specification.Shader = shader;
	specification.TargetFramebuffer = m_Target;
	// The full-screen quad's vertex: position, then texture coordinate.
	const auto& inputs = description.Layout;
	VN_CORE_VERIFY(inputs.size() == 2, "The floor grid reads a position and a texture coordinate");
	specification.Layout = { { FloatVectorType(inputs[0].Components), inputs[0].Name }, { FloatVectorType(inputs[1].Components), inputs[1].Name } };
	for (size_t index = 0; index < inputs.size(); ++index)
		VN_CORE_VERIFY(specification.Layout.GetElements()[index].Offset == inputs[index].Offset, "The floor grid's vertex layout does not match the full-screen quad");
	VN_CORE_VERIFY(specification.Layout.GetStride() == description.Stride, "The floor grid's vertex layout does not match the full-screen quad's stride");
	specification.BackfaceCulling = description.BackfaceCulling;
	specification.DepthTest = description.DepthTest;
	specification.DepthWrite = description.DepthWrite;
	specification.DebugName = description.DebugName;
	m_Pipeline = Ref<Pipeline>::Create(specification);

	m_MaterialPass = Ref<MaterialPass>::Create(MaterialPassSpecification { m_Pipeline, description.DebugName });
	m_MaterialPass->SetInput(description.CameraInput, m_Camera);
	if (!m_SceneDepth)
	{
		m_NoSceneDepth = MakeFarDepthTexture();
		m_SceneDepth = m_NoSceneDepth->GetImage();
	}
	m_MaterialPass->SetInput(description.DepthTextureInput, m_SceneDepth);
	VN_CORE_VERIFY(m_MaterialPass->Validate(), "The floor grid's pass inputs are incomplete");
	m_MaterialPass->Bake();

	m_Material = Ref<Material>::Create(shader, description.DebugName);
	m_RenderPass = Ref<RenderPass>::Create(RenderPassSpecification { m_Target, description.DebugName });
}

void FloorGridRenderer::SetUniform(const std::string& name, const glm::vec4& value)
{
	VN_CORE_VERIFY(m_Material, "FloorGridRenderer::SetUniform before Create");
	m_Material->Set(name, value);
}

void FloorGridRenderer::SetUniform(const std::string& name, float value)
{
	VN_CORE_VERIFY(m_Material, "FloorGridRenderer::SetUniform before Create");
	m_Material->Set(name, value);
}

void FloorGridRenderer::DrawFullscreenQuad()
{
	VN_CORE_VERIFY(m_CommandBuffer, "The floor grid draws into the command buffer set with SetCommandBuffer");
	VN_CORE_VERIFY(m_Pipeline, "FloorGridRenderer::DrawFullscreenQuad before Create");
	Renderer::BeginRenderPass(m_CommandBuffer, m_RenderPass);
	Renderer::BindPipeline(m_CommandBuffer, m_MaterialPass);
	Renderer::SubmitFullscreenQuad(m_CommandBuffer, m_Pipeline, m_Material);
	Renderer::EndRenderPass(m_CommandBuffer);
}

} // namespace Vorna
