#include "Vorna/Renderer/Framebuffer.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Window.h"
#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/GraphicsDevice.h"
#include "Vorna/Renderer/RenderThread.h"
#include "Vorna/Renderer/Renderer.h"

#include <fmt/format.h>

namespace Vorna {

Framebuffer::Framebuffer(const FramebufferSpecification& specification)
	: m_Specification(specification)
{
	// Scale multiplies a size once: the stored size is the scaled one and attachments take it.
	if (m_Specification.Width != 0)
	{
		m_Width = Scaled(m_Specification.Width);
		m_Height = Scaled(m_Specification.Height);
	}
	else
	{
		const auto [width, height] = Application::Get().GetWindow()->GetFramebufferPixelSize();
		m_Width = Scaled(width);
		m_Height = Scaled(height);
	}

	if (!m_Specification.ExistingFramebuffer)
	{
		for (uint32_t index = 0; index < m_Specification.Attachments.size(); ++index)
		{
			const ImageFormat format = m_Specification.Attachments[index].Format;
			const bool depth = Utils::IsDepthFormat(format);
			Ref<Image2D> image;
			if (m_Specification.ExistingImage)
				image = m_Specification.ExistingImage;
			else if (auto it = m_Specification.ExistingImages.find(index); it != m_Specification.ExistingImages.end())
				image = depth ? it->second : nullptr; // colour images are taken in RT_Invalidate
			else
				image = MakeAttachmentImage(format, index, true);
			if (depth)
				m_DepthAttachmentImage = image;
			else
				m_AttachmentImages.push_back(image);
		}
	}
	RT_Invalidate();
}

Framebuffer::~Framebuffer()
{
	Release();
}

Ref<Image2D> Framebuffer::MakeAttachmentImage(ImageFormat format, uint32_t index, bool named) const
{
	ImageSpecification image;
	if (named)
	{
		const std::string owner = m_Specification.DebugName.empty() ? "Unnamed FB" : m_Specification.DebugName;
		image.DebugName = Utils::IsDepthFormat(format) ? fmt::format("{0}-DepthAttachment{1}", owner, index) : fmt::format("{0}-ColorAttachment{1}", owner, index);
	}
	image.Format = format;
	image.Usage = ImageUsage::Attachment;
	image.Transfer = m_Specification.Transfer;
	image.Width = m_Width;
	image.Height = m_Height;
	return Image2D::Create(image);
}

RHI::FramebufferAttachment Framebuffer::Attach(const Ref<Image2D>& image, ImageFormat format) const
{
	RHI::FramebufferAttachment attachment;
	attachment.texture = image->GetHandle().Get();
	attachment.format = Utils::ImageFormatToRHIFormat(format);
	const uint32_t layer = m_Specification.ExistingImageLayer == -1 ? 0 : uint32_t(m_Specification.ExistingImageLayer);
	attachment.subresources = { 0, 1, layer, 1 };
	return attachment;
}

void Framebuffer::RT_Invalidate()
{
	Release();
	const FramebufferSpecification& specification = m_Specification;
	m_ClearValues.resize(specification.Attachments.size(), ClearValue{});
	if (specification.ExistingFramebuffer)
		m_AttachmentImages.clear();
	const bool createImages = m_AttachmentImages.empty();

	RHI::FramebufferDesc desc;
	for (uint32_t index = 0; index < specification.Attachments.size(); ++index)
	{
		const ImageFormat format = specification.Attachments[index].Format;
		if (Utils::IsDepthFormat(format))
		{
			// Borrowed depth images are used as they are; only the framebuffer's own one follows its size.
			const auto existing = specification.ExistingImages.find(index);
			if (specification.ExistingImage)
				m_DepthAttachmentImage = specification.ExistingImage;
			else if (specification.ExistingFramebuffer)
				m_DepthAttachmentImage = specification.ExistingFramebuffer->GetDepthImage();
			else if (existing != specification.ExistingImages.end())
				m_DepthAttachmentImage = existing->second;
			else
			{
				ImageSpecification& image = m_DepthAttachmentImage->GetSpecification();
				image.Width = m_Width;
				image.Height = m_Height;
				m_DepthAttachmentImage->RT_Invalidate();
			}
			VN_CORE_VERIFY(m_DepthAttachmentImage && m_DepthAttachmentImage->GetHandle(), "Framebuffer attachment texture handle is null");
			desc.depthAttachment = Attach(m_DepthAttachmentImage, format);
			m_ClearValues[index].DepthStencil = { specification.DepthClearValue, 0 };
			continue;
		}

		Ref<Image2D> image;
		if (specification.ExistingFramebuffer)
		{
			image = specification.ExistingFramebuffer->GetImage(index);
			VN_CORE_VERIFY(image, "Existing framebuffer colorAttachmentImage is null");
			m_AttachmentImages.push_back(image);
		}
		else if (auto existing = specification.ExistingImages.find(index); existing != specification.ExistingImages.end())
		{
			image = existing->second;
			VN_CORE_VERIFY(image, "Existing images colorAttachmentImage is null");
			if (index < m_AttachmentImages.size())
				m_AttachmentImages[index] = image;
			else
				m_AttachmentImages.push_back(image);
		}
		else if (createImages)
		{
			image = MakeAttachmentImage(format, index, false);
			m_AttachmentImages.push_back(image);
			image->RT_Invalidate();
		}
		else
		{
			image = m_AttachmentImages[index];
			// A borrowed image belongs to someone else (another framebuffer may be drawing into it):
			// it is used as it is, never re-created here.
			if (!specification.ExistingImage)
			{
				ImageSpecification& imageSpecification = image->GetSpecification();
				imageSpecification.Width = m_Width;
				imageSpecification.Height = m_Height;
				image->RT_Invalidate();
			}
		}
		VN_CORE_VERIFY(image->GetHandle(), "Framebuffer attachment texture handle is null");
		desc.colorAttachments[desc.colorAttachmentCount++] = Attach(image, format);
		std::copy(std::begin(specification.ClearColor), std::end(specification.ClearColor), m_ClearValues[index].Color);
	}

	RHI::IDevice* device = Utils::GetGraphicsDevice();
	m_Handle = device ? device->createFramebuffer(desc) : nullptr;
	m_FramebufferDesc = desc;
}

void Framebuffer::Resize(uint32_t width, uint32_t height, bool forceRecreate)
{
	if (width == 0 || height == 0)
		return;
	if (!forceRecreate && Scaled(width) == m_Width && Scaled(height) == m_Height)
		return;
	m_Width = Scaled(width);
	m_Height = Scaled(height);
	if (m_Width == 0 || m_Height == 0)
		return;
	SubmitInvalidate([instance = Ref<Framebuffer>(this)] {
		for (const auto& callback : instance->m_ResizeCallbacks)
			callback(instance);
	});
}

void Framebuffer::SubmitInvalidate(std::function<void()> completion)
{
	if (RenderThread::IsCurrentThreadRT() || Renderer::s_ImmediateSubmissionMode)
	{
		RT_Invalidate();
		if (completion)
			completion();
		return;
	}
	Renderer::Submit([instance = Ref<Framebuffer>(this), completion = std::move(completion)] {
		instance->RT_Invalidate();
		if (completion)
			completion();
	});
}

void Framebuffer::Release()
{
	if (!m_Handle)
		return;
	Renderer::SubmitResourceFree([framebuffer = std::move(m_Handle)] {});
	m_Handle = nullptr;
}

} // namespace Vorna
