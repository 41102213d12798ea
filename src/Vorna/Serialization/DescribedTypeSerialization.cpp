#include "Vorna/Serialization/DescribedTypeSerialization.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"
#include "Vorna/Serialization/StreamReader.h"
#include "Vorna/Serialization/StreamWriter.h"

#include <spdlog/logger.h>
#include <yaml-cpp/yaml.h>

#include <bit>
#include <cstring>
#include <exception>

namespace Vorna::Serialization {

static_assert(std::endian::native == std::endian::little, "binary records are the in-memory bytes of a little-endian machine");

namespace {

void* Access(const Type::Member& member, const void* object)
{
	// The accessors take a mutable object; writers only read through what they return.
	return member.Access(const_cast<void*>(object));
}

void EmitMember(YAML::Emitter& out, const Type::Member& member, const void* object)
{
	const void* value = Access(member, object);
	switch (member.Kind)
	{
		case Type::MemberKind::Float:
			SceneYaml::Emit(out, *static_cast<const float*>(value));
			break;
		case Type::MemberKind::Bool:
			SceneYaml::Emit(out, *static_cast<const bool*>(value));
			break;
		case Type::MemberKind::Enum32:
		{
			int32_t number = 0;
			std::memcpy(&number, value, sizeof(number));
			std::string_view name;
			for (const Type::EnumeratorName& enumerator : member.Enumerators)
			{
				if (enumerator.Value == number)
					name = enumerator.Name;
			}
			out << std::string(name);
			break;
		}
	}
}

// A conversion failure is the user's to see in the editor's application log.
void LogConversionError(const char* text)
{
	if (const auto& logger = Log::GetEditorAppLogger())
		logger->error(text);
}

// Stores the node's value in the member; throws YAML errors for a value that does not convert.
// False, with the member unchanged, for an enumerator name the member does not have.
bool ReadMember(const Type::Member& member, const YAML::Node& node, void* object)
{
	void* value = Access(member, object);
	switch (member.Kind)
	{
		case Type::MemberKind::Float:
			*static_cast<float*>(value) = SceneYaml::As<float>(node);
			return true;
		case Type::MemberKind::Bool:
			*static_cast<bool*>(value) = SceneYaml::As<bool>(node);
			return true;
		case Type::MemberKind::Enum32:
		{
			const std::string name = SceneYaml::As<std::string>(node);
			for (const Type::EnumeratorName& enumerator : member.Enumerators)
			{
				if (enumerator.Name == name)
				{
					std::memcpy(value, &enumerator.Value, sizeof(int32_t));
					return true;
				}
			}
			VN_CORE_ERROR_TAG("Serialization", "Failed to deserialize enum value for property '{}'.", member.Name);
			return false;
		}
	}
	return false;
}

// The node that holds the members: the value under the type's name in a map, or a node tagged
// with the type's name. Undefined when there is none.
YAML::Node FindDataNode(const Type::Description& description, const YAML::Node& node)
{
	if (node.IsMap())
	{
		const YAML::Node data = node[std::string(description.Name)];
		return data ? data : YAML::Node(YAML::NodeType::Undefined);
	}
	if (node.Tag() == description.Name)
		return node;
	return YAML::Node(YAML::NodeType::Undefined);
}

} // namespace

bool SerializeDescribed(const Type::Description& description, const void* object, YAML::Emitter& out, uint32_t options)
{
	const bool wrap = (options & EYAMLOptions_WrapInMap) != 0;
	if (wrap)
		out << YAML::BeginMap;
	out << YAML::Key << std::string(description.Name) << YAML::Value << YAML::BeginMap;
	for (const Type::Member& member : description.Members)
	{
		out << YAML::Key << std::string(member.Name) << YAML::Value;
		EmitMember(out, member, object);
	}
	out << YAML::EndMap;
	if (wrap)
		out << YAML::EndMap;
	return true;
}

bool DeserializeDescribed(const Type::Description& description, void* object, const YAML::Node& node, MemberSet* storedMembers)
{
	if (storedMembers)
		*storedMembers = 0;
	if (!node.IsDefined())
		return false;

	const YAML::Node data = FindDataNode(description, node);
	if (!data.IsDefined() || data.IsNull())
		return false;
	if (!data.IsMap())
		return true;

	bool result = true;
	for (size_t index = 0; index < description.Members.size(); ++index)
	{
		const Type::Member& member = description.Members[index];
		const YAML::Node value = data[std::string(member.Name)];
		if (!value.IsDefined())
			continue;
		try
		{
			if (ReadMember(member, value, object) && storedMembers)
				*storedMembers |= MemberSet(1) << index;
		}
		catch (const std::exception& exception)
		{
			LogConversionError(exception.what());
			result = false;
		}
	}
	return result;
}

void CopyMembers(const Type::Description& description, void* target, const void* source, MemberSet members)
{
	for (size_t index = 0; index < description.Members.size(); ++index)
	{
		if ((members & (MemberSet(1) << index)) == 0)
			continue;
		const Type::Member& member = description.Members[index];
		std::memcpy(Access(member, target), Access(member, source), Type::GetMemberSize(member.Kind));
	}
}

namespace Impl {

bool SerializeDescribedBinary(const Type::Description& description, StreamWriter& stream, const void* object)
{
	bool good = true;
	for (const Type::Member& member : description.Members)
	{
		if (member.Kind == Type::MemberKind::Bool)
		{
			// A bool's in-memory byte is not guaranteed to be 0 or 1 for every writer of it.
			const uint8_t byte = *static_cast<const bool*>(Access(member, object)) ? 1 : 0;
			good &= stream.WriteRaw(byte);
		}
		else
		{
			good &= stream.WriteData(static_cast<const char*>(Access(member, object)), Type::GetMemberSize(member.Kind));
		}
	}
	return good;
}

bool DeserializeDescribedBinary(const Type::Description& description, StreamReader& stream, void* object)
{
	for (const Type::Member& member : description.Members)
	{
		if (member.Kind == Type::MemberKind::Bool)
		{
			uint8_t byte = 0;
			if (!stream.ReadRaw(byte))
				return false;
			*static_cast<bool*>(Access(member, object)) = byte != 0;
		}
		else if (!stream.ReadData(static_cast<char*>(Access(member, object)), Type::GetMemberSize(member.Kind)))
		{
			return false;
		}
	}
	return true;
}

uint64_t GetDescribedBinarySize(const Type::Description& description)
{
	uint64_t size = 0;
	for (const Type::Member& member : description.Members)
		size += Type::GetMemberSize(member.Kind);
	return size;
}

} // namespace Impl

} // namespace Vorna::Serialization
