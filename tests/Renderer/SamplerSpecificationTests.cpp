#include "Vorna/Renderer/Sampler.h"

#include <gtest/gtest.h>

namespace Vorna {

namespace {

// The documented fold, worked by hand for one specification: h ^= v + 0x9E3779B9 + (h << 6) + (h >> 2).
uint64_t ReferenceHash(std::initializer_list<uint64_t> values)
{
	uint64_t hash = 0;
	for (uint64_t value : values)
		hash ^= value + 0x9E3779B9ull + (hash << 6) + (hash >> 2);
	return hash;
}

} // namespace

TEST(SamplerSpecification, HashFoldsTheFieldsInOrder)
{
	SamplerSpecification specification;
	specification.MipBias = 0.0f;
	specification.MaxAnisotropy = 8.0f;
	specification.AddressMode = RHI::SamplerAddressMode::Wrap;
	specification.MinFilter = true;
	specification.MagFilter = false;
	specification.MipFilter = true;
	specification.ReductionType = RHI::SamplerReductionType::Comparison;
	EXPECT_EQ(SamplerSpecificationHash()(specification), ReferenceHash({ 0, 0x41000000, 1, 1, 0, 1, 1 }));
}

TEST(SamplerSpecification, EqualityAndHashAgree)
{
	SamplerSpecification base;
	base.MaxAnisotropy = 8.0f;
	struct Row
	{
		const char* Name;
		void (*Change)(SamplerSpecification&);
		bool Equal;
	};
	const Row rows[] = {
		{ "unchanged", [](SamplerSpecification&) {}, true },
		{ "negative zero bias", [](SamplerSpecification& s) { s.MipBias = -0.0f; }, true },
		{ "bias", [](SamplerSpecification& s) { s.MipBias = 0.5f; }, false },
		{ "anisotropy", [](SamplerSpecification& s) { s.MaxAnisotropy = 4.0f; }, false },
		{ "address", [](SamplerSpecification& s) { s.AddressMode = RHI::SamplerAddressMode::Mirror; }, false },
		{ "min filter", [](SamplerSpecification& s) { s.MinFilter = false; }, false },
		{ "mag filter", [](SamplerSpecification& s) { s.MagFilter = false; }, false },
		{ "mip filter", [](SamplerSpecification& s) { s.MipFilter = false; }, false },
		{ "reduction", [](SamplerSpecification& s) { s.ReductionType = RHI::SamplerReductionType::Maximum; }, false },
	};
	const SamplerSpecificationHash hash;
	for (const Row& row : rows)
	{
		SamplerSpecification other = base;
		row.Change(other);
		EXPECT_EQ(other == base, row.Equal) << row.Name;
		if (row.Equal)
		{
			EXPECT_EQ(hash(other), hash(base)) << row.Name;
		}
		else
		{
			EXPECT_NE(hash(other), hash(base)) << row.Name;
		}
	}
}

} // namespace Vorna
