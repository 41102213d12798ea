#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/RHI/Resources.h"
#include "Vorna/Renderer/Image.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vorna {

// How pipelines drawing into an attachment blend.
enum class FramebufferBlendMode : uint32_t
{
	None = 0, // in a specification: each attachment's own mode
	OneZero = 1,
	SrcAlphaOneMinusSrcAlpha = 2,
	Additive = 3, // rejected by pipeline creation
	ZeroSrcColor = 4
};

// One attachment's clear value: four colour floats, or depth and stencil.
union ClearValue
{
	float Color[4];
	struct
	{
		float Depth;
		uint32_t Stencil;
	} DepthStencil;
};
static_assert(sizeof(ClearValue) == 16);

struct FramebufferTextureSpecification
{
	ImageFormat Format = ImageFormat::None; // a depth format makes the depth attachment
	bool Blend = true;
	FramebufferBlendMode BlendMode = FramebufferBlendMode::SrcAlphaOneMinusSrcAlpha;

	FramebufferTextureSpecification() = default;
	FramebufferTextureSpecification(ImageFormat format) : Format(format) {}
};

class Framebuffer;

struct FramebufferSpecification
{
	float Scale = 1.0f;  // multiplies every size the framebuffer takes
	uint32_t Width = 0;  // pixels; 0: the main window's framebuffer size
	uint32_t Height = 0; // pixels
	float ClearColor[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
	float DepthClearValue = 0.0f; // reversed depth: 0 is far
	bool ClearColorOnLoad = true;
	bool ClearDepthOnLoad = true;
	// Colour attachments first, then at most one depth attachment, last.
	std::vector<FramebufferTextureSpecification> Attachments;
	uint32_t Samples = 1;  // carried; attachments are single-sampled
	bool NoResize = false; // carried for the owner
	bool Blend = true;
	FramebufferBlendMode BlendMode = FramebufferBlendMode::None; // not None: overrides every attachment's
	bool SwapChainTarget = false; // stands for the swap chain's back buffer: one colour attachment
	bool Transfer = false;        // attachment images made with Transfer
	Ref<Image2D> ExistingImage;   // every attachment uses this image
	int32_t ExistingImageLayer = -1; // not -1: every attachment addresses this layer only
	std::map<uint32_t, Ref<Image2D>> ExistingImages; // images for the listed attachment indices
	Ref<Framebuffer> ExistingFramebuffer; // the attachments are that framebuffer's images
	std::string DebugName;
};

// A render target: colour attachment images, at most one depth image, the GPU framebuffer over
// them and one clear value per attachment. Images it borrows (ExistingImage, ExistingImages,
// ExistingFramebuffer) are never re-created by it. Main or render thread.
class Framebuffer : public RefCounted
{
public:
	explicit Framebuffer(const FramebufferSpecification& specification);
	~Framebuffer() override;

	virtual const FramebufferSpecification& GetSpecification() const { return m_Specification; }

	// Stores the new size (times Scale) and re-creates the images and the GPU framebuffer on the
	// render thread, then calls the resize callbacks. A zero size does nothing; so does the current
	// size unless forced.
	void Resize(uint32_t width, uint32_t height, bool forceRecreate = false);
	void AddResizeCallback(const std::function<void(Ref<Framebuffer>)>& callback) { m_ResizeCallbacks.push_back(callback); }

	void Invalidate() { SubmitInvalidate({}); }
	// RT_Invalidate on the render thread (at once there or in immediate submission), then the
	// completion.
	void SubmitInvalidate(std::function<void()> completion);
	// Re-creates the owned attachment images and the GPU framebuffer now.
	void RT_Invalidate();
	// Hands the GPU framebuffer to the deferred release; the images stay.
	void Release();

	uint32_t GetWidth() const { return m_Width; }
	uint32_t GetHeight() const { return m_Height; }
	RHI::IFramebuffer* GetHandle() const { return m_Handle.Get(); }
	Ref<Image2D> GetImage(uint32_t index = 0) const { return index < m_AttachmentImages.size() ? m_AttachmentImages[index] : nullptr; }
	Ref<Image2D> GetDepthImage() const { return m_DepthAttachmentImage; }
	bool HasDepthAttachment() const { return bool(m_DepthAttachmentImage); }
	uint32_t GetColorAttachmentCount() const { return m_Specification.SwapChainTarget ? 1 : uint32_t(m_AttachmentImages.size()); }
	const std::vector<ClearValue>& GetClearValues() const { return m_ClearValues; }

private:
	Ref<Image2D> MakeAttachmentImage(ImageFormat format, uint32_t index, bool named) const;
	RHI::FramebufferAttachment Attach(const Ref<Image2D>& image, ImageFormat format) const;
	uint32_t Scaled(uint32_t size) const { return uint32_t(float(size) * m_Specification.Scale); }

	FramebufferSpecification m_Specification;
	RHI::FramebufferHandle m_Handle;
	RHI::FramebufferDesc m_FramebufferDesc;
	uint32_t m_Width = 0;  // pixels, scaled
	uint32_t m_Height = 0; // pixels, scaled
	std::vector<Ref<Image2D>> m_AttachmentImages;
	Ref<Image2D> m_DepthAttachmentImage;
	std::vector<ClearValue> m_ClearValues;
	std::vector<std::function<void(Ref<Framebuffer>)>> m_ResizeCallbacks;
};

} // namespace Vorna
