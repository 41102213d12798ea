// Two figures of the GPU resources, each beside a bare reference in the same process:
// 1. MB/s of making a 2048x2048 RGBA8 Texture2D from pixels and uploading it (our path: texture,
//    image, RHI texture, upload ring, command buffer, the wait for the GPU) against a bare Vulkan
//    staging buffer, image and copy of the same bytes, also waited for.
// 2. Sampler-cache lookups per second on 8 threads against a bare shared-mutex map.
// Runs headless on whatever device the loader finds (lavapipe without a GPU). Exits 1 when the
// validation gate counted errors.

#include "BareVulkanCommands.h"
#include "HeadlessGpu.h"

#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/RendererAPI.h"
#include "Vorna/Renderer/SamplerCache.h"
#include "Vorna/Renderer/Texture.h"

#include "BenchTiming.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

#define VK VULKAN_HPP_DEFAULT_DISPATCHER

constexpr uint32_t Side = 2048;
constexpr uint64_t Bytes = uint64_t(Side) * Side * 4;
constexpr int Threads = 8;
constexpr int LookupsPerThread = 200000;

// The reference: what an upload of the bytes costs with nothing around it.
struct BareUploader
{
	VkDevice Device;
	VkQueue Queue;
	VkPhysicalDevice PhysicalDevice;
	BareVulkan::OneShotCommands Submission;
	VkCommandBuffer Commands = Submission.Commands;

	BareUploader(VkPhysicalDevice physicalDevice, VkDevice device, VkQueue queue)
		: Device(device), Queue(queue), PhysicalDevice(physicalDevice), Submission(device, queue)
	{
	}

	VkDeviceMemory Allocate(const VkMemoryRequirements& requirements, VkMemoryPropertyFlags flags) const
	{
		return BareVulkan::AllocateMemory(PhysicalDevice, Device, requirements, flags);
	}

	void Upload(const std::vector<uint8_t>& pixels)
	{
		VkBufferCreateInfo bufferInfo{ VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO };
		bufferInfo.size = Bytes;
		bufferInfo.usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT;
		VkBuffer staging = VK_NULL_HANDLE;
		VK.vkCreateBuffer(Device, &bufferInfo, nullptr, &staging);
		VkMemoryRequirements requirements{};
		VK.vkGetBufferMemoryRequirements(Device, staging, &requirements);
		VkDeviceMemory stagingMemory = Allocate(requirements, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
		VK.vkBindBufferMemory(Device, staging, stagingMemory, 0);
		void* mapped = nullptr;
		VK.vkMapMemory(Device, stagingMemory, 0, VK_WHOLE_SIZE, 0, &mapped);
		std::memcpy(mapped, pixels.data(), Bytes);
		VK.vkUnmapMemory(Device, stagingMemory);

		VkImageCreateInfo imageInfo{ VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO };
		imageInfo.imageType = VK_IMAGE_TYPE_2D;
		imageInfo.format = VK_FORMAT_R8G8B8A8_UNORM;
		imageInfo.extent = { Side, Side, 1 };
		imageInfo.mipLevels = 1;
		imageInfo.arrayLayers = 1;
		imageInfo.samples = VK_SAMPLE_COUNT_1_BIT;
		imageInfo.usage = VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
		VkImage image = VK_NULL_HANDLE;
		VK.vkCreateImage(Device, &imageInfo, nullptr, &image);
		VK.vkGetImageMemoryRequirements(Device, image, &requirements);
		VkDeviceMemory imageMemory = Allocate(requirements, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
		VK.vkBindImageMemory(Device, image, imageMemory, 0);

		Submission.Begin();
		VkImageMemoryBarrier barrier{ VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER };
		barrier.dstAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
		barrier.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
		barrier.newLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
		barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
		barrier.image = image;
		barrier.subresourceRange = { VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1 };
		VK.vkCmdPipelineBarrier(Commands, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 0, nullptr, 1, &barrier);
		VkBufferImageCopy region{};
		region.imageSubresource = { VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1 };
		region.imageExtent = { Side, Side, 1 };
		VK.vkCmdCopyBufferToImage(Commands, staging, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
		barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
		barrier.dstAccessMask = VK_ACCESS_SHADER_READ_BIT;
		barrier.oldLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
		barrier.newLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
		VK.vkCmdPipelineBarrier(Commands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT, 0, 0, nullptr, 0, nullptr, 1, &barrier);
		Submission.SubmitAndWait();

		VK.vkDestroyImage(Device, image, nullptr);
		VK.vkFreeMemory(Device, imageMemory, nullptr);
		VK.vkDestroyBuffer(Device, staging, nullptr);
		VK.vkFreeMemory(Device, stagingMemory, nullptr);
	}
};

void RunUpload(Vorna::RHI::IDevice* device)
{
	std::vector<uint8_t> pixels(Bytes);
	for (size_t index = 0; index < pixels.size(); ++index)
		pixels[index] = uint8_t(index * 7);

	Vorna::TextureSpecification specification;
	specification.Width = specification.Height = Side;
	specification.GenerateMips = false;
	const double ours = Vorna::Bench::SecondsPerCall([&] {
		Vorna::Ref<Vorna::Texture2D> texture = Vorna::Texture2D::Create(specification, Vorna::Buffer(pixels.data(), pixels.size()));
		Vorna::Bench::FinishDeviceWork(device);
	});

	BareUploader bare(reinterpret_cast<VkPhysicalDevice>(device->getNativeObject(Vorna::RHI::ObjectType::VK_PhysicalDevice)),
		reinterpret_cast<VkDevice>(device->getNativeObject(Vorna::RHI::ObjectType::VK_Device)),
		reinterpret_cast<VkQueue>(device->getNativeObject(Vorna::RHI::ObjectType::VK_Queue)));
	const double reference = Vorna::Bench::SecondsPerCall([&] { bare.Upload(pixels); });

	const double megabytes = double(Bytes) / (1024.0 * 1024.0);
	std::printf("Texture2D %ux%u RGBA8 create+upload: ours %.1f MB/s, bare Vulkan staging copy %.1f MB/s, time ours/bare %.2f\n", Side, Side,
		megabytes / ours, megabytes / reference, ours / reference);
}

// Lookups of a handful of specifications, as textures and passes ask for them.
template<typename Lookup>
double LookupsPerSecond(Lookup&& lookup)
{
	std::atomic<bool> start = false;
	std::vector<std::thread> threads;
	for (int thread = 0; thread < Threads; ++thread)
	{
		threads.emplace_back([&, thread] {
			while (!start.load())
				std::this_thread::yield();
			for (int call = 0; call < LookupsPerThread; ++call)
				lookup((call + thread) % 4);
		});
	}
	const auto begin = std::chrono::steady_clock::now();
	start = true;
	for (std::thread& thread : threads)
		thread.join();
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
	return double(Threads) * LookupsPerThread / seconds;
}

void RunSamplerCache()
{
	Vorna::SamplerSpecification specifications[4];
	for (int index = 0; index < 4; ++index)
	{
		specifications[index].MaxAnisotropy = 8.0f;
		specifications[index].AddressMode = index % 2 ? Vorna::RHI::SamplerAddressMode::Wrap : Vorna::RHI::SamplerAddressMode::Clamp;
		specifications[index].MinFilter = specifications[index].MagFilter = specifications[index].MipFilter = index < 2;
	}
	Vorna::SamplerCache cache;
	for (const auto& specification : specifications)
		cache.GetOrCreate(specification);
	std::atomic<uint64_t> sink = 0;
	double ours = 0.0;
	for (int run = 0; run < 3; ++run)
		ours = std::max(ours, LookupsPerSecond([&](int index) { sink += uint64_t(cache.GetOrCreate(specifications[index]).Raw() != nullptr); }));

	std::shared_mutex mutex;
	std::unordered_map<uint64_t, int> map = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } };
	double reference = 0.0;
	for (int run = 0; run < 3; ++run)
	{
		reference = std::max(reference, LookupsPerSecond([&](int index) {
			std::shared_lock lock(mutex);
			sink += uint64_t(map.find(uint64_t(index))->second);
		}));
	}
	std::printf("sampler cache, %d threads: ours %.2f M lookups/s, bare shared-mutex map %.2f M lookups/s, ratio (bare/ours) %.2f\n", Threads, ours / 1e6,
		reference / 1e6, reference / ours);
}

#undef VK

} // namespace

int main()
{
	return Vorna::Bench::RunOnHeadlessDevice([](Vorna::RHI::IDevice* device) {
		RunUpload(device);
		RunSamplerCache();
	});
}
