#pragma once

#include "Vorna/RHI/BindingSet.h"
#include "Vorna/RHI/Resources.h"

#include <memory>

namespace Vorna::Testing {

// A texture with a description and nothing behind it; `alive` turns false when the last reference
// goes, so tests see who still holds it.
class FakeTexture : public RHI::ITexture
{
public:
	explicit FakeTexture(uint32_t mipLevels = 1, uint32_t arraySize = 1, std::shared_ptr<bool> alive = std::make_shared<bool>(true))
		: m_Alive(std::move(alive))
	{
		m_Desc.mipLevels = mipLevels;
		m_Desc.arraySize = arraySize;
	}
	~FakeTexture() override { *m_Alive = false; }

	const RHI::TextureDesc& getDesc() const override { return m_Desc; }
	uint64_t getNativeObject(RHI::ObjectType) const override { return 0; }

	static RHI::TextureHandle Make(uint32_t mipLevels = 1, uint32_t arraySize = 1) { return RHI::TextureHandle(new FakeTexture(mipLevels, arraySize)); }

	std::shared_ptr<bool> GetAliveFlag() const { return m_Alive; }

private:
	RHI::TextureDesc m_Desc;
	std::shared_ptr<bool> m_Alive;
};

class FakeBindingSet : public RHI::IBindingSet
{
public:
	explicit FakeBindingSet(RHI::TextureHandle texture) : Texture(std::move(texture)) {}
	const RHI::BindingSetDesc& getDesc() const override { return m_Desc; }
	RHI::TextureHandle Texture; // a real set keeps its texture alive too

private:
	RHI::BindingSetDesc m_Desc;
};

} // namespace Vorna::Testing
