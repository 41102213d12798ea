#pragma once

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"

#include <spdlog/logger.h>
#include <yaml-cpp/yaml.h>

#include <exception>
#include <optional>
#include <type_traits>

namespace Vorna::AssetYAML {

namespace Detail {

template<typename T>
T Convert(const YAML::Node& value)
{
	// Scalars through the file's number text; vectors through their YAML conversions, which take a
	// flow sequence of exactly their length.
	if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>)
		return SceneYaml::As<T>(value);
	else
		return value.as<T>();
}

} // namespace Detail

// The readers of the asset configuration files take one key at a time. A missing key (or `map` not
// a map) gives the fallback silently; a value that does not convert is reported to the user on the
// editor application log with the conversion error's text, and gives the fallback.
template<typename T>
T GuardedRead(const YAML::Node& map, const char* key, T fallback)
{
	if (!map.IsMap())
		return fallback;
	const YAML::Node value = map[key];
	if (!value.IsDefined())
		return fallback;
	try
	{
		return Detail::Convert<T>(value);
	}
	catch (const std::exception& exception)
	{
		if (const auto& logger = Log::GetEditorAppLogger())
			logger->error(exception.what());
		return fallback;
	}
}

// A key read only when present, with no fallback for a value that does not convert (throws).
template<typename T>
std::optional<T> PresenceRead(const YAML::Node& map, const char* key)
{
	const YAML::Node value = map[key];
	if (!value.IsDefined())
		return std::nullopt;
	return Detail::Convert<T>(value);
}

} // namespace Vorna::AssetYAML
