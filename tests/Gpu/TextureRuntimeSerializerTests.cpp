#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Renderer/TextureRuntimeSerializer.h"
#include "Vorna/Serialization/MemoryStreamReader.h"
#include "Vorna/Serialization/MemoryStreamWriter.h"

#include "Gpu/GpuApplication.h"
#include "Support/LogFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Vorna {

namespace {

std::vector<uint8_t> Bytes(const Buffer& buffer)
{
	return { buffer.Data, buffer.Data + buffer.Size };
}

class TextureRecordTest : public TestSupport::GpuApplicationTest
{
protected:
	void SetUp() override
	{
		GpuApplicationTest::SetUp();
		Renderer::BeginImmediateSubmission();
		m_LogStart = TestSupport::ReadLogFile("VORNA.log").size();
	}
	void TearDown() override
	{
		m_Record.Release();
		Renderer::EndImmediateSubmission();
		GpuApplicationTest::TearDown();
	}

	std::string Log() const { return TestSupport::ReadLogFile("VORNA.log").substr(m_LogStart); }

	// Writes with `write` into a roomy buffer; returns the record's bytes.
	template<typename Write>
	std::vector<uint8_t> Record(Write&& write, uint64_t expectedLength)
	{
		m_Record.Release();
		MemoryStreamWriter stream(m_Record, 1 << 20);
		EXPECT_EQ(write(stream), expectedLength);
		return std::vector<uint8_t>(m_Record.Data, m_Record.Data + stream.GetStreamPosition());
	}

	static Ref<Texture2D> MakeTexture(ImageFormat format, uint32_t side, const std::vector<uint8_t>& pixels)
	{
		TextureSpecification specification;
		specification.Format = format;
		specification.Width = side;
		specification.Height = side;
		specification.GenerateMips = false;
		specification.SamplerWrap = TextureWrap::Clamp;
		return Texture2D::Create(specification, Buffer(const_cast<uint8_t*>(pixels.data()), pixels.size()));
	}

	Buffer m_Record;
	size_t m_LogStart = 0;
};

// The record of a 2x2 RGBA texture, byte for byte: width 2, height 2, format 10, one mip, a
// reserved zero, then the 64-bit count 16 and the pixels.
const std::vector<uint8_t> TwoByTwoRgbaPixels = { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40 };
const std::vector<uint8_t> TwoByTwoRgbaRecord = {
	0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x0a, 0x00, 0x01, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
	255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40,
};

TEST_F(TextureRecordTest, TexturesRoundTripThroughTheirRecords)
{
	const std::vector<uint8_t> record = Record([&](StreamWriter& stream) { return TextureRuntimeSerializer::SerializeTexture2DToFile(MakeTexture(ImageFormat::RGBA, 2, TwoByTwoRgbaPixels), stream); }, 36);
	EXPECT_EQ(record, TwoByTwoRgbaRecord);

	std::vector<uint8_t> floats(4 * 4 * 16);
	for (size_t index = 0; index < floats.size() / 4; ++index)
	{
		const float value = float(index) * 0.25f - 7.0f;
		std::memcpy(&floats[index * 4], &value, 4);
	}
	const std::vector<uint8_t> floatRecord = Record([&](StreamWriter& stream) { return TextureRuntimeSerializer::SerializeTexture2DToFile(MakeTexture(ImageFormat::RGBA32F, 4, floats), stream); }, 20 + 256);

	for (const auto& [bytes, pixels, format] : { std::tuple { &TwoByTwoRgbaRecord, &TwoByTwoRgbaPixels, ImageFormat::RGBA }, { &floatRecord, &floats, ImageFormat::RGBA32F } })
	{
		Buffer view(const_cast<uint8_t*>(bytes->data()), bytes->size());
		MemoryStreamReader stream(view);
		const Ref<Texture2D> texture = TextureRuntimeSerializer::DeserializeTexture2D(stream);
		ASSERT_TRUE(texture);
		EXPECT_EQ(stream.GetStreamPosition(), bytes->size()) << "the reader stops after the record";
		EXPECT_EQ(texture->GetFormat(), format);
		EXPECT_EQ(texture->GetSpecification().SamplerWrap, TextureWrap::Repeat);
		EXPECT_TRUE(texture->GetSpecification().GenerateMips);
		EXPECT_TRUE(texture->GetSpecification().DebugName.empty());
		Buffer readBack;
		texture->CopyToHostBuffer(readBack);
		EXPECT_EQ(Bytes(readBack), *pixels);
		readBack.Release();
	}
}

TEST_F(TextureRecordTest, RecordsWhoseSizesDisagreeAreRefused)
{
	auto forged = [](uint32_t width, uint32_t height, uint64_t count, size_t pixelBytes) {
		std::vector<uint8_t> bytes = TwoByTwoRgbaRecord;
		std::memcpy(bytes.data(), &width, 4);
		std::memcpy(bytes.data() + 4, &height, 4);
		std::memcpy(bytes.data() + 12, &count, 8);
		bytes.resize(20 + pixelBytes, 7);
		return bytes;
	};
	const std::pair<const char*, std::vector<uint8_t>> cases[] = {
		{ "short block", forged(2, 2, 16, 8) },
		{ "forged count", forged(2, 2, 1ull << 40, 16) },
		{ "count of another size", forged(2, 2, 20, 20) },
		{ "width 0", forged(0, 2, 0, 0) },
		{ "width 70000", forged(70000, 1, 280000, 16) },
		{ "header cut short", std::vector<uint8_t>(TwoByTwoRgbaRecord.begin(), TwoByTwoRgbaRecord.begin() + 10) },
	};
	for (const auto& [name, bytes] : cases)
	{
		Buffer view(const_cast<uint8_t*>(bytes.data()), bytes.size());
		MemoryStreamReader stream(view);
		EXPECT_FALSE(TextureRuntimeSerializer::DeserializeTexture2D(stream)) << name;
	}
	EXPECT_NE(Log().find("Texture record refused"), std::string::npos);
}

TEST_F(TextureRecordTest, AFailedStreamIsReportedAsFailure)
{
	Buffer small;
	MemoryStreamWriter stream(small, 24); // room for the header and count, not the pixels
	const Ref<Texture2D> texture = MakeTexture(ImageFormat::RGBA, 2, TwoByTwoRgbaPixels);
	EXPECT_EQ(TextureRuntimeSerializer::SerializeTexture2DToFile(texture, stream), 0u);
	small.Release();
	EXPECT_NE(Log().find("Writing a texture record failed"), std::string::npos);
}

TEST_F(TextureRecordTest, CubesKeepOldEmptyRecordsAndRoundTripTheirFaces)
{
	// An older pack's cube record: 8x8 RGBA, four mips, no pixels.
	const std::vector<uint8_t> empty = { 8, 0, 0, 0, 8, 0, 0, 0, 10, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
	{
		Buffer view(const_cast<uint8_t*>(empty.data()), empty.size());
		MemoryStreamReader stream(view);
		const Ref<TextureCube> cube = TextureRuntimeSerializer::DeserializeTextureCube(stream);
		ASSERT_TRUE(cube);
		EXPECT_EQ(cube->GetWidth(), 8u);
		EXPECT_EQ(cube->GetFormat(), ImageFormat::RGBA);
		EXPECT_EQ(cube->GetMipLevelCount(), 4u);
		EXPECT_EQ(stream.GetStreamPosition(), 20u);
	}

	// A cube written now carries each face; mip 0 of every face is what was uploaded.
	TextureSpecification specification;
	specification.Format = ImageFormat::RGBA;
	specification.Width = 4;
	specification.Height = 4;
	std::vector<uint8_t> faces(6 * 4 * 4 * 4);
	for (size_t index = 0; index < faces.size(); ++index)
		faces[index] = uint8_t(index * 7 + index / 64);
	const Ref<TextureCube> cube = Ref<TextureCube>::Create(specification, Buffer(faces.data(), faces.size()));
	const uint64_t perFace = (16 + 4 + 1) * 4; // mips of 4x4, 2x2 and 1x1
	const std::vector<uint8_t> record = Record([&](StreamWriter& stream) { return TextureRuntimeSerializer::SerializeToFile(cube, stream); }, 20 + 6 * perFace);
	ASSERT_EQ(record.size(), 20 + 6 * perFace);
	EXPECT_EQ(record[10], 3) << "the mip count";
	for (size_t face = 0; face < 6; ++face)
		EXPECT_EQ(std::memcmp(record.data() + 20 + face * perFace, faces.data() + face * 64, 64), 0) << face;

	Buffer view(const_cast<uint8_t*>(record.data()), record.size());
	MemoryStreamReader stream(view);
	const Ref<TextureCube> copy = TextureRuntimeSerializer::DeserializeTextureCube(stream);
	ASSERT_TRUE(copy);
	EXPECT_EQ(Record([&](StreamWriter& writer) { return TextureRuntimeSerializer::SerializeToFile(copy, writer); }, record.size()), record);

	// A cube record whose count does not match its faces is refused.
	std::vector<uint8_t> forged = record;
	forged.pop_back();
	const uint64_t count = 6 * perFace - 1;
	std::memcpy(forged.data() + 12, &count, 8);
	Buffer forgedView(forged.data(), forged.size());
	MemoryStreamReader forgedStream(forgedView);
	EXPECT_FALSE(TextureRuntimeSerializer::DeserializeTextureCube(forgedStream));
}

} // namespace

} // namespace Vorna
