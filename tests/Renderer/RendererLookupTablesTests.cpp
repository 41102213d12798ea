#include "Vorna/Renderer/HilbertTable.h"
#include "Vorna/Renderer/RendererLTC.h"

#include <glm/gtc/packing.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace Vorna {

TEST(HilbertTable, IsAContinuousCurveOverTheGrid)
{
	const auto table = Utils::MakeHilbertTable();
	std::vector<int> xOf(4096, -1), yOf(4096, -1);
	for (uint32_t y = 0; y < 64; ++y)
		for (uint32_t x = 0; x < 64; ++x)
		{
			const uint16_t value = table[y * 64 + x];
			ASSERT_LT(value, 4096u);
			ASSERT_EQ(xOf[value], -1) << "value " << value << " twice";
			xOf[value] = int(x);
			yOf[value] = int(y);
		}
	for (uint32_t value = 1; value < 4096; ++value)
		EXPECT_EQ(std::abs(xOf[value] - xOf[value - 1]) + std::abs(yOf[value] - yOf[value - 1]), 1) << value;

	const struct
	{
		uint32_t X, Y;
		uint16_t Value;
	} quoted[] = { { 0, 0, 0 }, { 1, 0, 1 }, { 0, 1, 3 }, { 63, 0, 4095 }, { 0, 63, 1365 }, { 63, 63, 2730 }, { 32, 32, 2048 } };
	for (const auto& q : quoted)
		EXPECT_EQ(table[q.Y * 64 + q.X], q.Value) << q.X << "," << q.Y;
}

// Texels (row, column) of the converted tables, rounded as half floats hold them.
TEST(LTCTables, QuotedTexels)
{
	auto texel = [](const std::array<uint16_t, 64 * 64 * 4>& table, uint32_t row, uint32_t column) {
		std::array<float, 4> values{};
		for (uint32_t channel = 0; channel < 4; ++channel)
			values[channel] = glm::unpackHalf1x16(table[(row * 64 + column) * 4 + channel]);
		return values;
	};
	const struct
	{
		const std::array<uint16_t, 64 * 64 * 4>* Table;
		uint32_t Row, Column;
		std::array<float, 4> Expected;
	} quoted[] = {
		{ &RendererLTC::kMatF16, 0, 0, { 1, 0, 0, 0 } },
		{ &RendererLTC::kMatF16, 0, 63, { 1, 0, 0, 1.1279f } },
		{ &RendererLTC::kMatF16, 63, 0, { 0, 0, 0.0078f, 0 } },
		{ &RendererLTC::kMatF16, 63, 63, { 0.9966f, 0.0808f, 0.0489f, 1.6572f } },
		{ &RendererLTC::kAmpF16, 0, 0, { 1, 0, 0, 0 } },
		{ &RendererLTC::kAmpF16, 0, 63, { 0.3069f, 0, 0, 1 } },
		{ &RendererLTC::kAmpF16, 63, 0, { 1, 0.9956f, 0, 0 } },
	};
	for (const auto& q : quoted)
	{
		const std::array<float, 4> values = texel(*q.Table, q.Row, q.Column);
		for (uint32_t channel = 0; channel < 4; ++channel)
			EXPECT_NEAR(values[channel], q.Expected[channel], 1e-4f) << (q.Table == &RendererLTC::kMatF16 ? "matrix " : "amplitude ") << q.Row << "," << q.Column << " channel " << channel;
	}
}

} // namespace Vorna
