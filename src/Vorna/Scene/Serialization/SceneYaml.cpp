#include "Vorna/Scene/Serialization/SceneYaml.h"

#include "Vorna/Asset/AssetManager/AssetManagerBase.h"
#include "Vorna/Project/Project.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <initializer_list>

namespace Vorna::SceneYaml {

namespace {

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> spellings)
{
	for (std::string_view spelling : spellings)
	{
		if (text == spelling)
			return true;
	}
	return false;
}

} // namespace

namespace Detail {

std::optional<bool> ParseBool(std::string_view text)
{
	// The spellings yaml-cpp itself accepts for booleans.
	if (IsOneOf(text, { "true", "True", "TRUE", "yes", "Yes", "YES", "y", "Y", "on", "On", "ON" }))
		return true;
	if (IsOneOf(text, { "false", "False", "FALSE", "no", "No", "NO", "n", "N", "off", "Off", "OFF" }))
		return false;
	return std::nullopt;
}

void ThrowBadConversion(const YAML::Node& node)
{
	throw YAML::BadConversion(node.IsDefined() ? node.Mark() : YAML::Mark::null_mark());
}

} // namespace Detail

std::optional<uint8_t> TryAsByteCharacter(const YAML::Node& node)
{
	if (!node.IsDefined() || !node.IsScalar() || node.Scalar().empty())
		return std::nullopt;
	const std::string& text = node.Scalar();
	const auto lead = static_cast<uint8_t>(text[0]);
	// The parser turns the escape "\xNN" of a byte from 0x80 up into that code point's UTF-8 form,
	// two bytes, so a value written as one character reads back as the code point.
	uint8_t value = lead;
	size_t length = 1;
	if (lead >= 0x80)
	{
		const bool isTwoByteLatin1 = (lead == 0xC2 || lead == 0xC3) && text.size() >= 2 && (static_cast<uint8_t>(text[1]) & 0xC0) == 0x80;
		if (!isTwoByteLatin1)
			return std::nullopt;
		value = static_cast<uint8_t>(((lead & 0x1F) << 6) | (static_cast<uint8_t>(text[1]) & 0x3F));
		length = 2;
	}
	for (size_t i = length; i < text.size(); ++i)
	{
		if (!std::isspace(static_cast<unsigned char>(text[i])))
			return std::nullopt;
	}
	return value;
}

uint8_t AsByteCharacter(const YAML::Node& node)
{
	std::optional<uint8_t> value = TryAsByteCharacter(node);
	if (!value)
		Detail::ThrowBadConversion(node);
	return *value;
}

void Emit(YAML::Emitter& out, float value)
{
	out << FormatFloat(value);
}

void Emit(YAML::Emitter& out, double value)
{
	out << FormatDouble(value);
}

void Emit(YAML::Emitter& out, bool value)
{
	out << value;
}

void Emit(YAML::Emitter& out, std::string_view value)
{
	out << std::string(value);
}

void Emit(YAML::Emitter& out, UUID value)
{
	out << YAML::convert<UUID>::encode(value).Scalar();
}

namespace {

template<size_t N>
void EmitFlowFloats(YAML::Emitter& out, const std::array<float, N>& values)
{
	out << YAML::Flow << YAML::BeginSeq;
	for (float value : values)
		out << FormatFloat(value);
	out << YAML::EndSeq;
}

template<size_t N>
YAML::Node FlowFloatsNode(const std::array<float, N>& values)
{
	YAML::Node node(YAML::NodeType::Sequence);
	for (float value : values)
		node.push_back(FormatFloat(value));
	node.SetStyle(YAML::EmitterStyle::Flow);
	return node;
}

template<size_t N>
bool DecodeFloats(const YAML::Node& node, std::array<float, N>& values)
{
	if (!node.IsDefined() || !node.IsSequence() || node.size() != N)
		return false;
	for (size_t i = 0; i < N; ++i)
		values[i] = As<float>(node[i]);
	return true;
}

std::array<float, 4> QuaternionInFileOrder(const glm::quat& value)
{
	return { value.w, value.x, value.y, value.z };
}

} // namespace

void Emit(YAML::Emitter& out, const glm::vec2& value)
{
	EmitFlowFloats<2>(out, { value.x, value.y });
}

void Emit(YAML::Emitter& out, const glm::vec3& value)
{
	EmitFlowFloats<3>(out, { value.x, value.y, value.z });
}

void Emit(YAML::Emitter& out, const glm::vec4& value)
{
	EmitFlowFloats<4>(out, { value.x, value.y, value.z, value.w });
}

void Emit(YAML::Emitter& out, const glm::quat& value)
{
	EmitFlowFloats(out, QuaternionInFileOrder(value));
}

void EmitByteCharacter(YAML::Emitter& out, uint8_t value)
{
	// yaml-cpp's single-character output gives exactly this form. A uint8_t streamed into the
	// emitter would come out the same way but read back as a number, so one-byte enumerations are
	// written and read only through this pair of functions.
	out << static_cast<char>(value);
}

} // namespace Vorna::SceneYaml

namespace YAML {

using Vorna::SceneYaml::As;

Node convert<Vorna::UUID>::encode(const Vorna::UUID& value)
{
	uint64_t written = uint64_t(value);
	if (written != 0)
	{
		Vorna::Ref<Vorna::AssetManagerBase> assetManager = Vorna::Project::GetAssetManager();
		if (assetManager && assetManager->IsMemoryAsset(value))
			written = 0;
	}
	return Node(Vorna::SceneYaml::FormatInteger(written));
}

bool convert<Vorna::UUID>::decode(const Node& node, Vorna::UUID& value)
{
	if (!node.IsDefined() || !node.IsScalar())
		return false;
	value = Vorna::UUID(As<uint64_t>(node));
	return true;
}

Node convert<glm::vec2>::encode(const glm::vec2& value)
{
	return Vorna::SceneYaml::FlowFloatsNode<2>({ value.x, value.y });
}

bool convert<glm::vec2>::decode(const Node& node, glm::vec2& value)
{
	std::array<float, 2> values{};
	if (!Vorna::SceneYaml::DecodeFloats(node, values))
		return false;
	value = { values[0], values[1] };
	return true;
}

Node convert<glm::vec3>::encode(const glm::vec3& value)
{
	return Vorna::SceneYaml::FlowFloatsNode<3>({ value.x, value.y, value.z });
}

bool convert<glm::vec3>::decode(const Node& node, glm::vec3& value)
{
	std::array<float, 3> values{};
	if (!Vorna::SceneYaml::DecodeFloats(node, values))
		return false;
	value = { values[0], values[1], values[2] };
	return true;
}

Node convert<glm::vec4>::encode(const glm::vec4& value)
{
	return Vorna::SceneYaml::FlowFloatsNode<4>({ value.x, value.y, value.z, value.w });
}

bool convert<glm::vec4>::decode(const Node& node, glm::vec4& value)
{
	std::array<float, 4> values{};
	if (!Vorna::SceneYaml::DecodeFloats(node, values))
		return false;
	value = { values[0], values[1], values[2], values[3] };
	return true;
}

Node convert<glm::quat>::encode(const glm::quat& value)
{
	return Vorna::SceneYaml::FlowFloatsNode(Vorna::SceneYaml::QuaternionInFileOrder(value));
}

bool convert<glm::quat>::decode(const Node& node, glm::quat& value)
{
	std::array<float, 4> wxyz{};
	if (!Vorna::SceneYaml::DecodeFloats(node, wxyz))
		return false;
	value = glm::quat(wxyz[0], wxyz[1], wxyz[2], wxyz[3]);
	return true;
}

Node convert<std::unordered_set<uint64_t>>::encode(const std::unordered_set<uint64_t>& value)
{
	Node node(NodeType::Sequence);
	for (uint64_t element : value)
		node.push_back(Vorna::SceneYaml::FormatInteger(element));
	return node;
}

bool convert<std::unordered_set<uint64_t>>::decode(const Node& node, std::unordered_set<uint64_t>& value)
{
	if (!node.IsDefined() || !node.IsSequence())
		return false;
	value.clear();
	for (const Node& element : node)
	{
		if (!element.IsDefined())
			throw InvalidNode("");
		value.insert(As<uint64_t>(element));
	}
	return true;
}

} // namespace YAML
