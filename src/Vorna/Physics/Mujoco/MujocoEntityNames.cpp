#include "Vorna/Physics/Mujoco/MujocoEntityNames.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>

namespace Vorna {

namespace {

constexpr std::string_view JointPrefix = "pindo_joint_";

bool IsSpace(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::string MujocoEntityJointName(UUID entity)
{
	return fmt::format("pindo_joint_{}", uint64_t(entity));
}

std::optional<UUID> EntityOfMujocoJointName(std::string_view jointName)
{
	if (!jointName.starts_with(JointPrefix))
		return std::nullopt;
	std::string_view number = jointName.substr(JointPrefix.size());
	while (!number.empty() && IsSpace(number.front()))
		number.remove_prefix(1);
	uint64_t value = 0;
	const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
	if (error != std::errc() || end == number.data())
		return std::nullopt;
	return UUID(value);
}

} // namespace Vorna
