#include "Vorna/Platform/Vulkan/DescriptorSetManager/DescriptorSetManager.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/Renderer/ImageView.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Sampler.h"
#include "Vorna/Renderer/StorageBuffer.h"
#include "Vorna/Renderer/StorageBufferSet.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Renderer/UniformBuffer.h"
#include "Vorna/Renderer/UniformBufferSet.h"

#include <algorithm>

namespace Vorna {

namespace {

constexpr const char* NotFoundMaterialPass = "[MaterialPass ({})] Input {} not found";
constexpr const char* NotFoundManager = "[DescriptorSetManager ({})] Input {} not found";

uint32_t FramesInFlight()
{
	return std::clamp(Renderer::GetConfig().FramesInFlight, 1u, DescriptorSetManager::MaxFramesInFlight);
}

// The default an input starts with (and an empty element binds); null for kinds without one.
Ref<RefCounted> DefaultResource(RenderInputType type)
{
	switch (type)
	{
		case RenderInputType::Sampler: return Renderer::GetClampSampler();
		case RenderInputType::SampledImage2D: return Renderer::GetWhiteTexture();
		case RenderInputType::SampledImageCube: return Renderer::GetBlackCubeTexture();
		case RenderInputType::UniformBuffer: return Renderer::GetZeroUniformBuffer();
		case RenderInputType::StorageBuffer: return Renderer::GetZeroStorageBuffer();
		default: return nullptr;
	}
}

const ImageInfo* ImageInfoOf(RefCounted* resource)
{
	const auto* rendererResource = dynamic_cast<RendererResource*>(resource);
	return rendererResource ? static_cast<const ImageInfo*>(rendererResource->GetDescriptorInfo()) : nullptr;
}

bool IsImageKind(MaterialPassInputType type)
{
	return type == MaterialPassInputType::Texture2D || type == MaterialPassInputType::TextureCube || type == MaterialPassInputType::Image2D;
}

} // namespace

MaterialPassInputType DescriptorSetManager::StoredTypeOf(RenderInputType type)
{
	switch (type)
	{
		case RenderInputType::UniformBuffer: return MaterialPassInputType::UniformBuffer;
		case RenderInputType::StorageBuffer: return MaterialPassInputType::StorageBuffer;
		case RenderInputType::Sampler: return MaterialPassInputType::Sampler;
		case RenderInputType::SampledImage2D: return MaterialPassInputType::Texture2D;
		case RenderInputType::SampledImageCube: return MaterialPassInputType::TextureCube;
		case RenderInputType::StorageImage2D: return MaterialPassInputType::Image2D;
		case RenderInputType::StorageImageCube: return MaterialPassInputType::TextureCube;
		default: return MaterialPassInputType::None;
	}
}

bool DescriptorSetManager::IsWritable(RenderInputType type)
{
	return type == RenderInputType::StorageBuffer || type == RenderInputType::StorageImage1D || type == RenderInputType::StorageImage2D || type == RenderInputType::StorageImageCube;
}

bool DescriptorSetManager::Accepts(RenderInputType declared, MaterialPassInputType stored, bool& checkFirst)
{
	using In = MaterialPassInputType;
	checkFirst = true;
	switch (declared)
	{
		case RenderInputType::UniformBuffer: return stored == In::UniformBuffer || stored == In::UniformBufferSet;
		case RenderInputType::StorageBuffer: return stored == In::StorageBuffer || stored == In::StorageBufferSet;
		case RenderInputType::Sampler: return stored == In::Sampler;
		case RenderInputType::SampledImage2D:
			checkFirst = stored == In::Texture2D;
			return stored == In::Texture2D || stored == In::Image2D;
		case RenderInputType::SampledImageCube: return stored == In::TextureCube;
		case RenderInputType::StorageImage2D:
			checkFirst = false;
			return stored == In::Image2D;
		case RenderInputType::StorageImageCube:
			checkFirst = stored == In::TextureCube;
			return stored == In::TextureCube || stored == In::Image2D;
		default: return false;
	}
}

std::string_view DescriptorSetManager::ShortName(std::string_view name)
{
	const size_t dot = name.rfind('.');
	return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

DescriptorSetManager::DescriptorSetManager(const DescriptorSetManagerSpecification& specification)
	: m_Specification(specification)
{
	Init();
}

DescriptorSetManager::DescriptorSetManager(const DescriptorSetManager& other)
	: m_Specification(other.m_Specification)
{
	Init();
	m_Inputs = other.m_Inputs;
	Bake();
}

DescriptorSetManager& DescriptorSetManager::operator=(const DescriptorSetManager& other)
{
	if (this == &other)
		return *this;
	m_Inputs = other.m_Inputs;
	m_PendingInputs = other.m_PendingInputs;
	m_Declarations = other.m_Declarations;
	m_Specification = other.m_Specification;
	m_UpdateState = other.m_UpdateState;
	m_TextureSamplerPairings = other.m_TextureSamplerPairings;
	m_BindingSets = other.m_BindingSets;
	m_BoundHandles = other.m_BoundHandles;
	m_Snapshot = nullptr;
	m_LastCheckedSnapshot = nullptr;
	return *this;
}

void DescriptorSetManager::InputsChanged()
{
	m_UpdateState = UpdateState::InputsChanged;
	m_Snapshot = nullptr;
}

DescriptorSetManager::InputSnapshot DescriptorSetManager::CaptureInputs() const
{
	if (!m_Snapshot)
		m_Snapshot = std::make_shared<const InputTable>(m_Inputs);
	return m_Snapshot;
}

const ShaderResource::ShaderDescriptorSet* DescriptorSetManager::ReflectedSet(uint32_t set) const
{
	if (!m_Specification.Shader)
		return nullptr;
	const auto& sets = m_Specification.Shader->GetReflectionData().ShaderDescriptorSets;
	return set < sets.size() && set < MaxSets ? &sets[set] : nullptr;
}

void DescriptorSetManager::Init()
{
	const uint32_t frames = FramesInFlight();
	m_BoundHandles.resize(frames);
	for (uint32_t set = m_Specification.StartSet; set <= m_Specification.EndSet; ++set)
	{
		const ShaderResource::ShaderDescriptorSet* reflected = ReflectedSet(set);
		if (!reflected)
			break;
		for (const auto& [fullName, declaration] : reflected->InputDeclarations)
		{
			RenderInputDeclaration stored = declaration;
			if (stored.Count > MaxArrayElements)
			{
				VN_CORE_ERROR_TAG("Renderer", "[{}] Input {} has {} elements; only the first {} are bound", m_Specification.DebugName, fullName, stored.Count, MaxArrayElements);
				stored.Count = MaxArrayElements;
			}
			stored.Count = std::max(stored.Count, 1u);
			m_Declarations[std::string(ShortName(fullName))] = stored;
			MaterialPassInput& input = m_Inputs[set][stored.Binding];
			input.Resources.resize(stored.Count);
			input.Type = StoredTypeOf(stored.Type);
			input.Writable = IsWritable(stored.Type);
			if (Ref<RefCounted> fallback = DefaultResource(stored.Type))
				std::fill(input.Resources.begin(), input.Resources.end(), fallback);
			for (uint32_t frame = 0; frame < frames; ++frame)
				m_BoundHandles[frame][set][stored.Binding].resize(stored.Count);
		}
	}
	BuildTextureSamplerPairings();
}

void DescriptorSetManager::BuildTextureSamplerPairings()
{
	for (uint32_t set = m_Specification.StartSet; set <= m_Specification.EndSet; ++set)
	{
		const ShaderResource::ShaderDescriptorSet* reflected = ReflectedSet(set);
		if (!reflected)
			break;
		for (const ShaderResource::TextureSamplerPair& pair : reflected->TextureSamplerPairs)
			m_TextureSamplerPairings[pair.TextureBinding] = pair.SamplerBinding;
	}
}

// --- Setters --------------------------------------------------------------------------------------

const RenderInputDeclaration* DescriptorSetManager::GetInputDeclaration(std::string_view name) const
{
	const auto found = m_Declarations.find(name);
	return found == m_Declarations.end() ? nullptr : &found->second;
}

MaterialPassInput* DescriptorSetManager::FindInput(std::string_view name, const char* missingFormat)
{
	const RenderInputDeclaration* declaration = GetInputDeclaration(name);
	if (!declaration)
	{
		VN_CORE_WARN_TAG("Renderer", fmt::runtime(missingFormat), m_Specification.DebugName, name);
		return nullptr;
	}
	return &m_Inputs.at(declaration->Set).at(declaration->Binding);
}

void DescriptorSetManager::Store(std::string_view name, MaterialPassInputType type, Ref<RefCounted> resource, uint32_t index, const char* missingFormat)
{
	MaterialPassInput* input = FindInput(name, missingFormat ? missingFormat : NotFoundMaterialPass);
	if (!input)
		return;
	if (index >= MaxArrayElements)
	{
		VN_CORE_ERROR_TAG("Renderer", "[{}] Input {} has no element {}", m_Specification.DebugName, name, index);
		return;
	}
	input->Type = type;
	// An element past the declared count is kept but never bound.
	if (index >= input->Resources.size())
		input->Resources.resize(index + 1);
	input->Resources[index] = std::move(resource);
	InputsChanged();
}

void DescriptorSetManager::SetInput(std::string_view name, const Ref<UniformBufferSet>& buffers) { Store(name, MaterialPassInputType::UniformBufferSet, buffers, 0); }
void DescriptorSetManager::SetInput(std::string_view name, const Ref<UniformBuffer>& buffer) { Store(name, MaterialPassInputType::UniformBuffer, buffer, 0); }
void DescriptorSetManager::SetInput(std::string_view name, const Ref<StorageBufferSet>& buffers) { Store(name, MaterialPassInputType::StorageBufferSet, buffers, 0); }
void DescriptorSetManager::SetInput(std::string_view name, const Ref<StorageBuffer>& buffer) { Store(name, MaterialPassInputType::StorageBuffer, buffer, 0); }
void DescriptorSetManager::SetInput(std::string_view name, const Ref<TextureCube>& texture) { Store(name, MaterialPassInputType::TextureCube, texture, 0); }
void DescriptorSetManager::SetInput(std::string_view name, const Ref<Image2D>& image, uint32_t index) { Store(name, MaterialPassInputType::Image2D, image, index); }
void DescriptorSetManager::SetInput(std::string_view name, const Ref<ImageView>& view, uint32_t index) { Store(name, MaterialPassInputType::Image2D, view, index); }
void DescriptorSetManager::SetInput(std::string_view name, const Ref<Sampler>& sampler) { Store(name, MaterialPassInputType::Sampler, sampler, 0); }

void DescriptorSetManager::SetInput(std::string_view name, const Ref<Texture2D>& texture, uint32_t index)
{
	const RenderInputDeclaration* declaration = GetInputDeclaration(name);
	Store(name, MaterialPassInputType::Texture2D, texture, index, NotFoundManager);
	// A texture in the material's set brings its own sampler to the sampler it is paired with.
	if (!declaration || declaration->Set != 0)
		return;
	const auto pairing = m_TextureSamplerPairings.find(declaration->Binding);
	if (pairing == m_TextureSamplerPairings.end() || !texture || !texture->GetSampler())
		return;
	MaterialPassInput& sampler = m_Inputs[0][pairing->second];
	sampler.Type = MaterialPassInputType::Sampler;
	if (sampler.Resources.empty())
		sampler.Resources.resize(1);
	sampler.Resources[0] = texture->GetSampler();
	VN_CORE_TRACE_TAG("Renderer", "[{}] Auto-bound sampler at binding {} for texture {}", m_Specification.DebugName, pairing->second, name);
}

void DescriptorSetManager::SetInputFormat(std::string_view name, RHI::Format format)
{
	const RenderInputDeclaration* declaration = GetInputDeclaration(name);
	if (!declaration)
		return;
	m_Inputs.at(declaration->Set).at(declaration->Binding).Format = format;
	InputsChanged();
}

// --- Queries --------------------------------------------------------------------------------------

bool DescriptorSetManager::IsInvalidated(uint32_t set, uint32_t binding) const
{
	const auto found = m_PendingInputs.find(set);
	return found != m_PendingInputs.end() && found->second.contains(binding);
}

std::set<uint32_t> DescriptorSetManager::HasBufferSets() const
{
	std::set<uint32_t> sets;
	for (const auto& [set, inputs] : m_Inputs)
	{
		for (const auto& [binding, input] : inputs)
		{
			if (input.Type == MaterialPassInputType::UniformBufferSet || input.Type == MaterialPassInputType::StorageBufferSet)
				sets.insert(set);
		}
	}
	return sets;
}

uint32_t DescriptorSetManager::GetFirstSetIndex() const
{
	return m_Inputs.empty() ? 0xFFFFFFFFu : m_Inputs.begin()->first;
}

bool DescriptorSetManager::ValidateInputs(const InputTable& table) const
{
	const std::string& name = m_Specification.DebugName;
	if (m_Specification.StartSet > m_Specification.EndSet)
		return true;
	for (uint32_t set = m_Specification.StartSet; set <= m_Specification.EndSet; ++set)
	{
		const ShaderResource::ShaderDescriptorSet* reflected = ReflectedSet(set);
		if (!reflected)
			return true;
		if (reflected->UniformBuffers.empty() && reflected->StorageBuffers.empty() && reflected->ImageSamplers.empty() && reflected->StorageImages.empty() &&
			reflected->SeparateTextures.empty() && reflected->SeparateSamplers.empty())
			continue;
		const auto inputs = table.find(set);
		if (inputs == table.end())
		{
			VN_CORE_ERROR_TAG("Renderer", "[MaterialPass ({})] No input resources for Set {}", name, set);
			return false;
		}
		for (const auto& [fullName, declaration] : reflected->InputDeclarations)
		{
			const auto input = inputs->second.find(declaration.Binding);
			if (input == inputs->second.end())
			{
				VN_CORE_ERROR_TAG("Renderer", "[MaterialPass ({})] No input resource for {}.{}", name, set, declaration.Binding);
				VN_CORE_ERROR_TAG("Renderer", "[MaterialPass ({})] Required resource is {} ({})", name, fullName, uint32_t(declaration.Type));
				return false;
			}
			bool checkFirst = true;
			if (!Accepts(declaration.Type, input->second.Type, checkFirst))
			{
				VN_CORE_ERROR_TAG("Renderer", "[MaterialPass ({})] Required resource is wrong type! {} but needs {}", name, uint32_t(input->second.Type), uint32_t(declaration.Type));
				return false;
			}
			if (checkFirst && (input->second.Resources.empty() || !input->second.Resources[0]))
			{
				VN_CORE_ERROR_TAG("Renderer", "[MaterialPass ({})] Resource is null! {} ({}.{})", name, fullName, set, declaration.Binding);
				return false;
			}
		}
	}
	return true;
}

// --- Baking and updates -------------------------------------------------------------------------

uint32_t DescriptorSetManager::FrameSlot(uint32_t frameIndex) const
{
	return m_BindingSets.size() == 1 ? 0 : frameIndex;
}

RHI::IResource* DescriptorSetManager::CurrentHandle(const MaterialPassInput& input, uint32_t element, uint32_t frame) const
{
	if (element >= input.Resources.size() || !input.Resources[element])
		return nullptr;
	RefCounted* resource = input.Resources[element].Raw();
	switch (input.Type)
	{
		case MaterialPassInputType::UniformBuffer: return static_cast<UniformBuffer*>(resource)->GetHandle();
		case MaterialPassInputType::StorageBuffer: return static_cast<StorageBuffer*>(resource)->GetHandle();
		case MaterialPassInputType::UniformBufferSet:
		{
			const Ref<UniformBuffer> buffer = static_cast<UniformBufferSet*>(resource)->Get(frame);
			return buffer ? buffer->GetHandle() : nullptr;
		}
		case MaterialPassInputType::StorageBufferSet:
		{
			const Ref<StorageBuffer> buffer = static_cast<StorageBufferSet*>(resource)->Get(frame);
			return buffer ? buffer->GetHandle() : nullptr;
		}
		case MaterialPassInputType::Texture2D: return static_cast<Texture2D*>(resource)->GetHandle().Get();
		case MaterialPassInputType::TextureCube:
		case MaterialPassInputType::Image2D:
		{
			const ImageInfo* info = ImageInfoOf(resource);
			return info ? info->GpuTexture.Get() : nullptr;
		}
		case MaterialPassInputType::Sampler: return static_cast<Sampler*>(resource)->GetSampler();
		case MaterialPassInputType::None: break;
	}
	return nullptr;
}

void DescriptorSetManager::RecordCurrentHandles(const InputTable& table)
{
	for (uint32_t frame = 0; frame < m_BoundHandles.size(); ++frame)
	{
		for (const auto& [set, inputs] : table)
		{
			for (const auto& [binding, input] : inputs)
			{
				HandleList& handles = m_BoundHandles[frame][set][binding];
				for (uint32_t element = 0; element < handles.size(); ++element)
					handles[element] = CurrentHandle(input, element, frame);
			}
		}
	}
}

void DescriptorSetManager::Bake()
{
	BakeFrom(m_Inputs);
}

void DescriptorSetManager::BakeFrom(const InputTable& table)
{
	if (!ValidateInputs(table))
	{
		VN_CORE_ERROR_TAG("Renderer", "[MaterialPass] Bake - Validate failed! {}", m_Specification.DebugName);
		return;
	}
	DeviceManager* deviceManager = Application::GetGraphicsDeviceManager();
	if (!deviceManager || !m_Specification.Shader)
		return;
	RHI::DeviceHandle device(deviceManager->GetDevice());
	const std::vector<RHI::BindingLayoutHandle>& layouts = m_Specification.Shader->GetBindingLayouts();
	auto layoutOf = [&](uint32_t set) { return set < layouts.size() ? layouts[set].Get() : nullptr; };

	const uint32_t frames = FramesInFlight();
	m_BindingSets.assign(frames, {});
	m_BoundHandles.resize(frames);
	for (BoundHandleMap& frameHandles : m_BoundHandles)
		for (auto& [set, bindings] : frameHandles)
			for (auto& [binding, handles] : bindings)
				std::fill(handles.begin(), handles.end(), nullptr);

	for (const auto& [set, inputs] : table)
	{
		RHI::IBindingLayout* layout = layoutOf(set);
		for (uint32_t frame = 0; frame < frames; ++frame)
		{
			RHI::BindingSetDesc desc;
			desc.trackLiveness = true;
			if (m_BindingSets[frame].size() < set + 1)
				m_BindingSets[frame].resize(set + 1);
			for (const auto& [binding, input] : inputs)
			{
				HandleList& handles = m_BoundHandles[frame][set][binding];
				const uint32_t declared = uint32_t(handles.size());
				handles.assign(declared, nullptr);
				auto bindBuffer = [&](RHI::IResource* handle, bool storage) {
					auto* buffer = static_cast<RHI::IBuffer*>(handle);
					if (!buffer)
						return;
					handles[0] = handle;
					if (!storage)
					{
						desc.bindings.push_back(buffer->getDesc().isVolatile ? RHI::BindingSetItem::VolatileConstantBuffer(binding, buffer) : RHI::BindingSetItem::ConstantBuffer(binding, buffer));
						return;
					}
					bool readOnly = false;
					if (layout)
					{
						for (const RHI::BindingLayoutItem& item : layout->getDesc().bindings)
							readOnly |= item.slot == binding && item.type == RHI::ResourceType::RawBuffer_SRV;
					}
					desc.bindings.push_back(readOnly ? RHI::BindingSetItem::RawBuffer_SRV(binding, buffer) : RHI::BindingSetItem::RawBuffer_UAV(binding, buffer));
				};
				switch (input.Type)
				{
					case MaterialPassInputType::UniformBuffer:
					case MaterialPassInputType::UniformBufferSet: bindBuffer(CurrentHandle(input, 0, frame), false); break;
					case MaterialPassInputType::StorageBuffer:
					case MaterialPassInputType::StorageBufferSet: bindBuffer(CurrentHandle(input, 0, frame), true); break;
					case MaterialPassInputType::Texture2D:
						for (uint32_t element = 0; element < declared; ++element)
						{
							// An empty element takes the white texture: every descriptor is written.
							RHI::IResource* handle = CurrentHandle(input, element, frame);
							Ref<Texture2D> fallback;
							if (!handle && (fallback = Renderer::GetWhiteTexture()))
								handle = fallback->GetHandle().Get();
							if (!handle)
								continue;
							handles[element] = CurrentHandle(input, element, frame);
							desc.bindings.push_back(RHI::BindingSetItem::Texture_SRV(binding, static_cast<RHI::ITexture*>(handle), input.Format).setArrayElement(element));
						}
						break;
					case MaterialPassInputType::TextureCube:
					{
						const ImageInfo* info = input.Resources.empty() || !input.Resources[0] ? nullptr : ImageInfoOf(input.Resources[0].Raw());
						if (!info || !info->GpuTexture)
							break;
						handles[0] = info->GpuTexture.Get();
						auto* texture = info->GpuTexture.Get();
						if (input.Writable)
							desc.bindings.push_back(RHI::BindingSetItem::Texture_UAV(binding, texture, RHI::Format::UNKNOWN, { 0, 1, 0, RHI::TextureSubresourceSet::AllArraySlices }, info->Dimension));
						else
							desc.bindings.push_back(RHI::BindingSetItem::Texture_SRV(binding, texture, RHI::Format::UNKNOWN, RHI::AllSubresources, info->Dimension));
						break;
					}
					case MaterialPassInputType::Image2D:
						for (uint32_t element = 0; element < declared; ++element)
						{
							const ImageInfo* info = element < input.Resources.size() && input.Resources[element] ? ImageInfoOf(input.Resources[element].Raw()) : nullptr;
							if (!info || !info->GpuTexture)
							{
								if (!input.Writable)
								{
									// A sampled image left empty reads the white texture.
									if (const Ref<Texture2D> white = Renderer::GetWhiteTexture(); white && white->GetHandle())
									{
										desc.bindings.push_back(RHI::BindingSetItem::Texture_SRV(binding, white->GetHandle().Get(), input.Format).setArrayElement(element));
										continue;
									}
								}
								m_PendingInputs[set][binding] = input;
								break;
							}
							handles[element] = info->GpuTexture.Get();
							if (input.Writable)
								desc.bindings.push_back(RHI::BindingSetItem::Texture_UAV(binding, info->GpuTexture.Get(), RHI::Format::UNKNOWN, info->Subresources, info->Dimension).setArrayElement(element));
							else
								desc.bindings.push_back(RHI::BindingSetItem::Texture_SRV(binding, info->GpuTexture.Get(), input.Format, info->Subresources, info->Dimension).setArrayElement(element));
						}
						break;
					case MaterialPassInputType::Sampler:
					{
						RHI::IResource* sampler = CurrentHandle(input, 0, frame);
						if (!sampler)
						{
							m_PendingInputs[set][binding] = input;
							break;
						}
						handles[0] = sampler;
						desc.bindings.push_back(RHI::BindingSetItem::Sampler(binding, sampler));
						break;
					}
					case MaterialPassInputType::None: break;
				}
			}
			if (!desc.bindings.empty() && layout)
				m_BindingSets[frame][set] = device->createBindingSet(desc, layout);
		}
	}
	// Slot 0 belongs to the material's set: a pass over sets 1 to 3 binds an empty placeholder there.
	for (std::vector<RHI::BindingSetHandle>& sets : m_BindingSets)
	{
		if (!sets.empty() && !sets[0])
		{
			if (RHI::IBindingLayout* layout = layoutOf(0))
				sets[0] = device->createBindingSet({}, layout);
		}
	}
}

void DescriptorSetManager::InvalidateAndUpdate()
{
	// Once up to date a non-tracking manager still looks for re-created images: a resized target
	// must never stay bound by its old texture.
	Update(m_Inputs, m_UpdateState == UpdateState::UpToDate);
	m_LastCheckedSnapshot = nullptr;
	if (!m_Specification.TrackResourceChanges)
		m_UpdateState = UpdateState::UpToDate;
}

void DescriptorSetManager::InvalidateAndUpdate(const InputSnapshot& inputs)
{
	if (!inputs)
	{
		InvalidateAndUpdate();
		return;
	}
	// A snapshot the binding sets were last checked against needs only the image check. The update
	// state is left alone: a setter's change since the capture stays to be seen.
	Update(*inputs, !m_Specification.TrackResourceChanges && inputs == m_LastCheckedSnapshot);
	m_LastCheckedSnapshot = inputs;
}

void DescriptorSetManager::Update(const InputTable& table, bool imagesOnly)
{
	if (m_BoundHandles.empty())
		return;
	const uint32_t frame = std::min(Renderer::RT_GetCurrentFrameIndex(), uint32_t(m_BoundHandles.size()) - 1);
	// Only bindings whose resources changed since the last bake count: an input that cannot be
	// bound (an unset storage image) waits in the pending inputs without a rebake on every use.
	std::set<uint32_t> changedSets;
	for (const auto& [set, inputs] : table)
	{
		for (const auto& [binding, input] : inputs)
		{
			if (imagesOnly && !IsImageKind(input.Type))
				continue;
			const HandleList& recorded = m_BoundHandles[frame][set][binding];
			for (uint32_t element = 0; element < recorded.size(); ++element)
			{
				if (CurrentHandle(input, element, frame) != recorded[element].Get())
				{
					m_PendingInputs[set][binding] = input;
					changedSets.insert(set);
					break;
				}
			}
		}
	}
	if (!changedSets.empty())
	{
		VN_CORE_INFO_TAG("Renderer", "DescriptorSetManager::InvalidateAndUpdate ({}) - updating {} descriptors (frameIndex={})", m_Specification.DebugName, changedSets.size(), frame);
		m_PendingInputs.clear();
		if (ValidateInputs(table))
			BakeFrom(table);
		else
		{
			// Reported once: the broken inputs count as seen until one of them changes again.
			VN_CORE_ERROR_TAG("Renderer", "[MaterialPass] Bake - Validate failed! {}", m_Specification.DebugName);
			RecordCurrentHandles(table);
		}
	}
}

bool DescriptorSetManager::HasDescriptorSets() const
{
	return !m_BindingSets.empty() && !m_BindingSets[0].empty();
}

RHI::BindingSetHandle DescriptorSetManager::GetBindingSet(uint32_t frameIndex) const
{
	if (m_BindingSets.empty())
		return nullptr;
	const std::vector<RHI::BindingSetHandle>& sets = m_BindingSets[FrameSlot(frameIndex)];
	return sets.empty() ? nullptr : sets[0];
}

std::vector<RHI::IBindingSet*> DescriptorSetManager::GetBindingSets(uint32_t frameIndex) const
{
	std::vector<RHI::IBindingSet*> result;
	if (m_BindingSets.empty())
		return result;
	for (const RHI::BindingSetHandle& set : m_BindingSets[FrameSlot(frameIndex)])
		result.push_back(set.Get());
	return result;
}

} // namespace Vorna
