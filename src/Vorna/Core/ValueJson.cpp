#include "Vorna/Core/ValueJson.h"

#include "Vorna/Core/Value.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace Vorna {

namespace {

void AppendString(std::string& out, std::string_view text)
{
	constexpr char Hex[] = "0123456789abcdef";
	out += '"';
	for (const char c : text)
	{
		switch (c)
		{
			case '"': out += "\\\""; break;
			case '\\': out += "\\\\"; break;
			case '\b': out += "\\b"; break;
			case '\f': out += "\\f"; break;
			case '\n': out += "\\n"; break;
			case '\r': out += "\\r"; break;
			case '\t': out += "\\t"; break;
			default:
				if (static_cast<unsigned char>(c) < 0x20)
				{
					out += "\\u00";
					out += Hex[(c >> 4) & 0xF];
					out += Hex[c & 0xF];
				}
				else
				{
					out += c;
				}
		}
	}
	out += '"';
}

template<typename T>
void AppendNumber(std::string& out, T number)
{
	if constexpr (std::is_floating_point_v<T>)
	{
		if (!std::isfinite(number))
		{
			out += "null";
			return;
		}
	}
	char buffer[64];
	const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), number);
	out.append(buffer, end);
}

void Append(std::string& out, const Value& value)
{
	switch (value.GetKind())
	{
		case ValueKind::Void: out += "null"; break;
		case ValueKind::Bool: out += value.GetBool() ? "true" : "false"; break;
		case ValueKind::Int32: AppendNumber(out, value.GetInt32()); break;
		case ValueKind::Int64: AppendNumber(out, value.GetInt64()); break;
		case ValueKind::Float32: AppendNumber(out, value.GetFloat32()); break;
		case ValueKind::Float64: AppendNumber(out, value.GetFloat64()); break;
		case ValueKind::String: AppendString(out, value.GetString()); break;
		case ValueKind::Vector:
		case ValueKind::Array:
			out += '[';
			for (uint32_t index = 0; index < value.Size(); ++index)
			{
				if (index > 0)
					out += ", ";
				Append(out, value[index]);
			}
			out += ']';
			break;
		case ValueKind::Object:
			out += '{';
			for (uint32_t index = 0; index < value.Size(); ++index)
			{
				if (index > 0)
					out += ", ";
				const Value::Member& member = value.GetObjectMemberAt(index);
				AppendString(out, member.Name);
				out += ": ";
				Append(out, member.Value);
			}
			out += '}';
			break;
	}
}

} // namespace

std::string ToJsonText(const Value& value)
{
	std::string out;
	Append(out, value);
	return out;
}

} // namespace Vorna
