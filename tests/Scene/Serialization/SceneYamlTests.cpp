#include "Vorna/Scene/Serialization/SceneYaml.h"

#include "Vorna/Project/Project.h"

#include "Support/CommaLocale.h"
#include "Support/FakeAssetManager.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace Vorna {
namespace {

using namespace SceneYaml;

std::string EmitOne(const auto& value)
{
	YAML::Emitter out;
	Emit(out, value);
	return out.c_str();
}

std::string EmitByte(uint8_t value)
{
	YAML::Emitter out;
	EmitByteCharacter(out, value);
	return out.c_str();
}

} // namespace

TEST(SceneYaml, OneByteValuesAreWrittenAsCharactersAndReadBack)
{
	struct Case
	{
		uint8_t Value;
		std::string Text;
	};
	const Case cases[] = {
		{ 0, R"("\x00")" }, { 3, R"("\x03")" }, { 'A', "A" }, { 'z', "z" }, { '1', R"("1")" },
		{ ' ', R"(" ")" }, { '"', R"("\"")" }, { '\\', R"("\\")" }, { '\t', R"("\t")" },
		{ '\n', R"("\n")" }, { '\b', R"("\b")" }, { 0x7f, R"("\x7f")" }, { 0x80, R"("\x80")" }, { 0xc8, R"("\xc8")" }, { 0xff, R"("\xff")" },
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(EmitByte(c.Value), c.Text) << int(c.Value);
		EXPECT_EQ(TryAsByteCharacter(YAML::Load(c.Text)), c.Value) << c.Text;
	}

	// A digit is a character, not a number; more than one character or an empty scalar is no byte.
	EXPECT_EQ(AsByteCharacter(YAML::Load("3")), uint8_t('3'));
	EXPECT_EQ(TryAsByteCharacter(YAML::Load("AB")), std::nullopt);
	EXPECT_EQ(TryAsByteCharacter(YAML::Load("\"A \"")), uint8_t('A'));
	EXPECT_EQ(TryAsByteCharacter(YAML::Load("\"\"")), std::nullopt);
	EXPECT_EQ(TryAsByteCharacter(YAML::Load("[1]")), std::nullopt);
	EXPECT_THROW(AsByteCharacter(YAML::Load("~")), YAML::BadConversion);
}

TEST(SceneYaml, FloatsCarryEnoughDigitsToReadBackTheSameValue)
{
	EXPECT_EQ(FormatFloat(0.5f), "0.5");
	EXPECT_EQ(FormatFloat(30.0f), "30");
	EXPECT_EQ(FormatFloat(0.1f), "0.100000001");
	EXPECT_EQ(FormatFloat(-1.0e10f), "-1e+10");
	EXPECT_EQ(FormatDouble(0.1), "0.10000000000000001");
	EXPECT_EQ(FormatFloat(std::numeric_limits<float>::quiet_NaN()), ".nan");
	EXPECT_EQ(FormatFloat(std::numeric_limits<float>::infinity()), ".inf");
	EXPECT_EQ(FormatDouble(-std::numeric_limits<double>::infinity()), "-.inf");

	std::mt19937 random(12);
	for (int i = 0; i < 20000; ++i)
	{
		const float f = std::bit_cast<float>(uint32_t(random()));
		const double d = std::bit_cast<double>((uint64_t(random()) << 32) | random());
		if (std::isnan(f) || std::isnan(d))
			continue;
		ASSERT_EQ(std::bit_cast<uint32_t>(*ParseFloat(FormatFloat(f))), std::bit_cast<uint32_t>(f)) << FormatFloat(f);
		ASSERT_EQ(std::bit_cast<uint64_t>(*ParseDouble(FormatDouble(d))), std::bit_cast<uint64_t>(d)) << FormatDouble(d);
	}
}

TEST(SceneYaml, NumberReadingTakesYamlFormsOnly)
{
	EXPECT_EQ(ParseFloat("1.5"), 1.5f);
	EXPECT_EQ(ParseFloat("0.100000"), 0.1f); // the shorter form older files hold
	EXPECT_EQ(ParseFloat("+2e3"), 2000.0f);
	EXPECT_EQ(ParseFloat("-.5"), -0.5f);
	EXPECT_EQ(ParseFloat(".Inf"), std::numeric_limits<float>::infinity());
	EXPECT_EQ(ParseFloat("-.INF"), -std::numeric_limits<float>::infinity());
	EXPECT_TRUE(std::isnan(*ParseFloat(".NaN")));
	for (const char* text : { "", "inf", "nan", "1,5", "1.5x", "x", "1e40", "0x10", "+-1" })
		EXPECT_EQ(ParseFloat(text), std::nullopt) << text;

	EXPECT_EQ(ParseInteger<uint64_t>("18446744073709551615"), std::numeric_limits<uint64_t>::max());
	EXPECT_EQ(ParseInteger<int8_t>("-128"), int8_t(-128));
	EXPECT_EQ(ParseInteger<int32_t>("+7"), 7);
	for (const char* text : { "70000", "-1", "0x10", "1.0", "" })
		EXPECT_EQ(ParseInteger<uint16_t>(text), std::nullopt) << text;
	EXPECT_EQ(ParseInteger<int8_t>("128"), std::nullopt);
	EXPECT_EQ(ParseInteger<int32_t>("010"), 10) << "decimal, never octal";

	EXPECT_EQ(As<bool>(YAML::Load("true")), true);
	EXPECT_EQ(As<float>(YAML::Node(), 4.0f), 4.0f);
	EXPECT_THROW(As<int32_t>(YAML::Load("[1]")), YAML::BadConversion);
}

TEST(SceneYaml, VectorsAndQuaternionsAreFlowSequences)
{
	EXPECT_EQ(EmitOne(glm::vec2(1.0f, -2.5f)), "[1, -2.5]");
	EXPECT_EQ(EmitOne(glm::vec3(0.1f, 0.0f, 3.0f)), "[0.100000001, 0, 3]");
	EXPECT_EQ(EmitOne(glm::vec4(1.0f, 2.0f, 3.0f, 4.0f)), "[1, 2, 3, 4]");
	// Quaternions are written w first, whatever the memory order.
	EXPECT_EQ(EmitOne(glm::quat(0.5f, 0.25f, -0.125f, 1.0f)), "[0.5, 0.25, -0.125, 1]");

	YAML::Emitter viaNode;
	viaNode << YAML::Node(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_EQ(std::string(viaNode.c_str()), "[1, 0, 0, 0]");

	EXPECT_EQ(YAML::Load("[0, 1, 0, 0]").as<glm::quat>(), glm::quat(0.0f, 1.0f, 0.0f, 0.0f));
	EXPECT_EQ(YAML::Load("[1, 0, 0, 0]").as<glm::quat>(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_EQ(YAML::Load("[1, 2, 3]").as<glm::vec3>(), glm::vec3(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(YAML::Load("[1, 2]").as<glm::vec3>(glm::vec3(0.0f)), glm::vec3(0.0f)) << "wrong length does not convert";
	EXPECT_EQ(YAML::Load("7").as<glm::vec2>(glm::vec2(5.0f)), glm::vec2(5.0f));
	EXPECT_THROW((void)YAML::Load("[1, 2, x]").as<glm::vec3>(glm::vec3(0.0f)), YAML::BadConversion);
	const glm::vec4 special = YAML::Load("[.nan, .inf, -.inf, 1e-3]").as<glm::vec4>();
	EXPECT_TRUE(std::isnan(special.x));
	EXPECT_EQ(special.y, std::numeric_limits<float>::infinity());
	EXPECT_EQ(special.z, -std::numeric_limits<float>::infinity());
	EXPECT_EQ(special.w, 0.001f);
}

TEST(SceneYaml, NumbersIgnoreTheProcessLocale)
{
	TestSupport::ScopedCommaLocale comma;
	{
		// yaml-cpp on its own follows the global locale; the scene-file forms must not.
		YAML::Emitter plain;
		plain << 1.5f;
		ASSERT_EQ(std::string(plain.c_str()), "1,5") << "the comma locale is not in effect";
	}

	YAML::Emitter out;
	out << YAML::BeginSeq;
	Emit(out, 1.5f);
	Emit(out, 2.25);
	Emit(out, uint64_t(1234567));
	Emit(out, int32_t(-1234));
	Emit(out, UUID(9876543210));
	Emit(out, glm::vec3(0.5f, 1000.5f, -2.0f));
	out << YAML::EndSeq;
	EXPECT_EQ(std::string(out.c_str()), "- 1.5\n- 2.25\n- 1234567\n- -1234\n- 9876543210\n- [0.5, 1000.5, -2]");

	const YAML::Node read = YAML::Load(out.c_str());
	EXPECT_EQ(As<float>(read[0]), 1.5f);
	EXPECT_EQ(As<double>(read[1]), 2.25);
	EXPECT_EQ(As<uint64_t>(read[2]), 1234567u);
	EXPECT_EQ(read[4].as<UUID>(), UUID(9876543210));
	EXPECT_EQ(read[5].as<glm::vec3>(), glm::vec3(0.5f, 1000.5f, -2.0f));
}

TEST(SceneYaml, UuidsReadAsUnsigned64BitAndMemoryAssetsWriteZero)
{
	Ref<TestSupport::FakeAssetManager> manager = Ref<TestSupport::FakeAssetManager>::Create();
	Ref<Asset> memoryOnly = Ref<Asset>::Create();
	memoryOnly->Handle = 4242;
	manager->AddMemoryOnlyAsset(memoryOnly);
	Project::SetActiveState(Ref<Project>::Create(), manager);

	EXPECT_EQ(EmitOne(UUID(4242)), "0");
	EXPECT_EQ(EmitOne(UUID(4243)), "4243");
	EXPECT_EQ(EmitOne(UUID(std::numeric_limits<uint64_t>::max())), "18446744073709551615");

	Project::SetActiveState(nullptr, nullptr);

	EXPECT_EQ(YAML::Load("18446744073709551615").as<UUID>(), UUID(std::numeric_limits<uint64_t>::max()));
	EXPECT_THROW((void)YAML::Load("-1").as<UUID>(UUID(7)), YAML::BadConversion);
	EXPECT_EQ(YAML::Load("0100").as<UUID>(), UUID(100)) << "decimal, never octal";
	for (const char* text : { "0x20", "+5", "1e3" })
		EXPECT_THROW((void)YAML::Load(text).as<UUID>(UUID(7)), YAML::BadConversion) << text;
	EXPECT_THROW((void)YAML::Load("abc").as<UUID>(UUID(7)), YAML::BadConversion);
	EXPECT_EQ(YAML::Load("~").as<UUID>(UUID(7)), UUID(7)) << "null does not convert";
	EXPECT_EQ(YAML::Load("[1]").as<UUID>(UUID(7)), UUID(7));
}

TEST(SceneYaml, SetsOf64BitValuesCollapseDuplicates)
{
	EXPECT_EQ(YAML::Load("[5, 7, 5]").as<std::unordered_set<uint64_t>>(), (std::unordered_set<uint64_t>{ 5, 7 }));
	EXPECT_TRUE(YAML::Load("[]").as<std::unordered_set<uint64_t>>().empty());
	EXPECT_EQ(YAML::Load("{a: 1}").as<std::unordered_set<uint64_t>>(std::unordered_set<uint64_t>{ 1 }), (std::unordered_set<uint64_t>{ 1 }));
	EXPECT_THROW((void)YAML::Load("[5, x]").as<std::unordered_set<uint64_t>>(std::unordered_set<uint64_t>{}), YAML::BadConversion);

	YAML::Emitter out;
	out << YAML::Node(std::unordered_set<uint64_t>{ 18446744073709551615u });
	EXPECT_EQ(std::string(out.c_str()), "- 18446744073709551615");
}

} // namespace Vorna
