#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/RHI/BindingSet.h"
#include "Vorna/Renderer/ShaderResource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vorna {

class Image2D;
class ImageView;
class Sampler;
class StorageBuffer;
class StorageBufferSet;
class Texture2D;
class TextureCube;
class UniformBuffer;
class UniformBufferSet;

// The kind of a reflected shader input.
using RenderInputType = InputDeclarationType;

// The kind of resource an input holds.
enum class MaterialPassInputType : uint16_t
{
	None = 0,
	UniformBuffer = 1,
	UniformBufferSet = 2,
	StorageBuffer = 3,
	StorageBufferSet = 4,
	Texture2D = 5,
	TextureCube = 6,
	Image2D = 7, // an Image2D or an ImageView
	Sampler = 8
};

// The resources bound to one (set, binding), one per array element.
struct MaterialPassInput
{
	MaterialPassInputType Type = MaterialPassInputType::None;
	bool Writable = false;
	RHI::Format Format = RHI::Format::UNKNOWN; // view format of read inputs; UNKNOWN: the resource's
	std::vector<Ref<RefCounted>> Resources;    // at most MaxArrayElements
};

struct DescriptorSetManagerSpecification
{
	Ref<VulkanShader> Shader;
	std::string DebugName;
	uint32_t StartSet = 0;
	uint32_t EndSet = 3; // inclusive
	// Off (materials): once up to date, only re-created images are looked for until a setter runs.
	bool TrackResourceChanges = true;
};

// Connects the named inputs of a range of a shader's descriptor sets to GPU resources and turns
// them into binding sets, one per set index and frame in flight, rebuilt when a bound resource is
// replaced. A material manages set 0; material and compute passes manage sets 1 to 3. Inputs are
// addressed by the text after the last "." of their reflected name. Setters, Validate and Bake on
// the main thread; InvalidateAndUpdate and the getters on the render thread.
class DescriptorSetManager
{
public:
	static constexpr uint32_t MaxFramesInFlight = 3;
	static constexpr uint32_t MaxSets = 8;
	static constexpr uint32_t MaxArrayElements = 32;

	// Inputs by set index, then binding.
	using InputTable = std::map<uint32_t, std::map<uint32_t, MaterialPassInput>>;
	// The inputs as they stood when a command was recorded; shared until a setter changes them.
	using InputSnapshot = std::shared_ptr<const InputTable>;

	enum class UpdateState : uint32_t
	{
		Initial = 0,
		InputsChanged = 1,
		UpToDate = 2
	};

	DescriptorSetManager() = default;
	explicit DescriptorSetManager(const DescriptorSetManagerSpecification& specification);
	// Shares the inputs, builds its own binding sets.
	DescriptorSetManager(const DescriptorSetManager& other);
	DescriptorSetManager& operator=(const DescriptorSetManager& other);
	static DescriptorSetManager Copy(const DescriptorSetManager& other) { return DescriptorSetManager(other); }

	void Init();
	void BuildTextureSamplerPairings();

	void SetInput(std::string_view name, const Ref<UniformBufferSet>& buffers);
	void SetInput(std::string_view name, const Ref<UniformBuffer>& buffer);
	void SetInput(std::string_view name, const Ref<StorageBufferSet>& buffers);
	void SetInput(std::string_view name, const Ref<StorageBuffer>& buffer);
	void SetInput(std::string_view name, const Ref<Texture2D>& texture, uint32_t index = 0);
	void SetInput(std::string_view name, const Ref<TextureCube>& texture);
	void SetInput(std::string_view name, const Ref<Image2D>& image, uint32_t index = 0);
	void SetInput(std::string_view name, const Ref<ImageView>& view, uint32_t index = 0);
	void SetInput(std::string_view name, const Ref<Sampler>& sampler);
	void SetInputFormat(std::string_view name, RHI::Format format);

	const RenderInputDeclaration* GetInputDeclaration(std::string_view name) const;
	bool IsInputValid(std::string_view name) const { return GetInputDeclaration(name) != nullptr; }
	bool IsInvalidated(uint32_t set, uint32_t binding) const;
	std::set<uint32_t> HasBufferSets() const;
	// The lowest set index holding inputs; 0xFFFFFFFF without inputs.
	uint32_t GetFirstSetIndex() const;
	// Whether every input holds a resource of a fitting kind; logs the first problem.
	bool Validate() const { return ValidateInputs(m_Inputs); }
	// The inputs as they stand now, for a command recorded now. Main thread.
	InputSnapshot CaptureInputs() const;

	// Rebuilds every binding set of every frame in flight; nothing changes when Validate fails.
	void Bake();
	// Rebakes when a bound resource of the render thread's frame was replaced. Render thread.
	void InvalidateAndUpdate();
	// The same against the inputs a command captured when it was recorded: setters called since do
	// not reach that command. Render thread.
	void InvalidateAndUpdate(const InputSnapshot& inputs);
	bool HasDescriptorSets() const;
	// Slot 0 of the frame's binding sets (a material's set 0); empty without one.
	RHI::BindingSetHandle GetBindingSet(uint32_t frameIndex) const;
	// The frame's binding sets by set index, empty slots included.
	std::vector<RHI::IBindingSet*> GetBindingSets(uint32_t frameIndex) const;

	const DescriptorSetManagerSpecification& GetSpecification() const { return m_Specification; }
	UpdateState GetUpdateState() const { return m_UpdateState; }
	const InputTable& GetInputs() const { return m_Inputs; }
	const std::unordered_map<uint32_t, uint32_t>& GetTextureSamplerPairings() const { return m_TextureSamplerPairings; }

	// The stored kind, writability and default-resource kind of a reflected kind.
	static MaterialPassInputType StoredTypeOf(RenderInputType type);
	static bool IsWritable(RenderInputType type);
	// Whether an input of the stored kind satisfies a declaration; `checkFirst` is set when
	// element 0 must hold a resource.
	static bool Accepts(RenderInputType declared, MaterialPassInputType stored, bool& checkFirst);
	// The text after the last ".".
	static std::string_view ShortName(std::string_view name);

private:
	using HandleList = std::vector<RHI::RefCountPtr<RHI::IResource>>;
	using BoundHandleMap = std::map<uint32_t, std::map<uint32_t, HandleList>>;

	MaterialPassInput* FindInput(std::string_view name, const char* missingFormat);
	void Store(std::string_view name, MaterialPassInputType type, Ref<RefCounted> resource, uint32_t index, const char* missingFormat = nullptr);
	// The GPU handle an element binds now; null for an empty element.
	RHI::IResource* CurrentHandle(const MaterialPassInput& input, uint32_t element, uint32_t frame) const;
	uint32_t FrameSlot(uint32_t frameIndex) const;
	const ShaderResource::ShaderDescriptorSet* ReflectedSet(uint32_t set) const;
	// Notes what the inputs bind now without building anything: a broken input is then reported
	// once, not on every use.
	void RecordCurrentHandles(const InputTable& inputs);
	bool ValidateInputs(const InputTable& inputs) const;
	void BakeFrom(const InputTable& inputs);
	void Update(const InputTable& inputs, bool imagesOnly);
	void InputsChanged();

	InputTable m_Inputs;
	InputTable m_PendingInputs;
	mutable InputSnapshot m_Snapshot;   // of m_Inputs; reset by every setter. Main thread.
	InputSnapshot m_LastCheckedSnapshot; // what the binding sets were last checked against. Render thread.
	std::map<std::string, RenderInputDeclaration, std::less<>> m_Declarations;
	DescriptorSetManagerSpecification m_Specification;
	UpdateState m_UpdateState = UpdateState::Initial;
	std::unordered_map<uint32_t, uint32_t> m_TextureSamplerPairings;
	std::vector<std::vector<RHI::BindingSetHandle>> m_BindingSets; // [frame][set]
	std::vector<BoundHandleMap> m_BoundHandles;                    // [frame][set][binding][element]
};

} // namespace Vorna
