// MB/s of our compute mip generation (Texture2D::GenerateMips: a LinearSample dispatch per level
// with its views, material, pass and pipeline, the wait for the GPU) for a 2048x2048 RGBA8 texture,
// beside a bare vkCmdBlitImage mip chain of an image of the same size, also waited for, and the
// ratio of the two times. Runs headless on whatever device the loader finds (lavapipe without a
// GPU). Exits 1 when the validation gate counted errors.

#include "BareVulkanCommands.h"
#include "HeadlessGpu.h"

#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/ImageFormat.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Texture.h"

#include "BenchTiming.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace {

#define VK VULKAN_HPP_DEFAULT_DISPATCHER

constexpr uint32_t Side = 2048;
constexpr uint64_t Bytes = uint64_t(Side) * Side * 4;

// The reference: a full mip chain by image blits, each level from the one above, on one image.
struct BareBlitChain
{
	VkDevice Device;
	VkQueue Queue;
	VkImage Image = VK_NULL_HANDLE;
	VkDeviceMemory Memory = VK_NULL_HANDLE;
	BareVulkan::OneShotCommands Submission;
	VkCommandBuffer Commands = Submission.Commands;
	uint32_t Mips = Vorna::Utils::CalculateMipCount(Side, Side);

	BareBlitChain(VkPhysicalDevice physicalDevice, VkDevice device, VkQueue queue) : Device(device), Queue(queue), Submission(device, queue)
	{
		VkImageCreateInfo imageInfo{ VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO };
		imageInfo.imageType = VK_IMAGE_TYPE_2D;
		imageInfo.format = VK_FORMAT_R8G8B8A8_UNORM;
		imageInfo.extent = { Side, Side, 1 };
		imageInfo.mipLevels = Mips;
		imageInfo.arrayLayers = 1;
		imageInfo.samples = VK_SAMPLE_COUNT_1_BIT;
		imageInfo.usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
		VK.vkCreateImage(device, &imageInfo, nullptr, &Image);
		VkMemoryRequirements requirements{};
		VK.vkGetImageMemoryRequirements(device, Image, &requirements);
		Memory = BareVulkan::AllocateMemory(physicalDevice, device, requirements, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
		VK.vkBindImageMemory(device, Image, Memory, 0);
	}
	~BareBlitChain()
	{
		VK.vkDestroyImage(Device, Image, nullptr);
		VK.vkFreeMemory(Device, Memory, nullptr);
	}

	void Barrier(uint32_t mip, VkImageLayout from, VkImageLayout to, VkAccessFlags fromAccess, VkAccessFlags toAccess)
	{
		VkImageMemoryBarrier barrier{ VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER };
		barrier.srcAccessMask = fromAccess;
		barrier.dstAccessMask = toAccess;
		barrier.oldLayout = from;
		barrier.newLayout = to;
		barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
		barrier.image = Image;
		barrier.subresourceRange = { VK_IMAGE_ASPECT_COLOR_BIT, mip, 1, 0, 1 };
		VK.vkCmdPipelineBarrier(Commands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 0, nullptr, 1, &barrier);
	}

	void Run()
	{
		Submission.Begin();
		// Level 0's contents do not matter to the cost; every level starts undefined.
		Barrier(0, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, 0, VK_ACCESS_TRANSFER_READ_BIT);
		for (uint32_t mip = 1; mip < Mips; ++mip)
		{
			Barrier(mip, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0, VK_ACCESS_TRANSFER_WRITE_BIT);
			VkImageBlit blit{};
			blit.srcSubresource = { VK_IMAGE_ASPECT_COLOR_BIT, mip - 1, 0, 1 };
			blit.srcOffsets[1] = { int32_t(std::max(Side >> (mip - 1), 1u)), int32_t(std::max(Side >> (mip - 1), 1u)), 1 };
			blit.dstSubresource = { VK_IMAGE_ASPECT_COLOR_BIT, mip, 0, 1 };
			blit.dstOffsets[1] = { int32_t(std::max(Side >> mip, 1u)), int32_t(std::max(Side >> mip, 1u)), 1 };
			VK.vkCmdBlitImage(Commands, Image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, Image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &blit, VK_FILTER_LINEAR);
			Barrier(mip, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT);
		}
		Submission.SubmitAndWait();
	}
};

void RunMips(Vorna::RHI::IDevice* device)
{
	std::vector<uint8_t> pixels(Bytes);
	for (size_t index = 0; index < pixels.size(); ++index)
		pixels[index] = uint8_t(index * 13);
	Vorna::TextureSpecification specification;
	specification.Width = specification.Height = Side;
	specification.GenerateMips = true;
	specification.DebugName = "MipBench";
	const Vorna::Ref<Vorna::Texture2D> texture = Vorna::Texture2D::Create(specification, Vorna::Buffer(pixels.data(), pixels.size()));
	Vorna::Bench::FinishDeviceWork(device);
	const double ours = Vorna::Bench::SecondsPerCall([&] {
		texture->GenerateMips();
		Vorna::Bench::FinishDeviceWork(device);
	});

	BareBlitChain bare(reinterpret_cast<VkPhysicalDevice>(device->getNativeObject(Vorna::RHI::ObjectType::VK_PhysicalDevice)),
		reinterpret_cast<VkDevice>(device->getNativeObject(Vorna::RHI::ObjectType::VK_Device)),
		reinterpret_cast<VkQueue>(device->getNativeObject(Vorna::RHI::ObjectType::VK_Queue)));
	const double reference = Vorna::Bench::SecondsPerCall([&] { bare.Run(); });

	const double megabytes = double(Bytes) / (1024.0 * 1024.0);
	std::printf("mip chain of a %ux%u RGBA8 texture (%u levels): ours (compute) %.1f MB/s, bare vkCmdBlitImage %.1f MB/s, time ours/bare %.2f\n", Side, Side,
		texture->GetMipLevelCount(), megabytes / ours, megabytes / reference, ours / reference);
}

#undef VK

} // namespace

int main()
{
	return Vorna::Bench::RunOnHeadlessDevice(RunMips, VORNA_BENCH_SHADER_PACK);
}
