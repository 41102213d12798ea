#include "Vorna/Scene/AudioComponents.h"

#include <array>

namespace Vorna {

namespace {

using L = AudioListenerComponent;

constexpr std::array<Type::Member, 4> s_ListenerMembers = {
	Type::MakeMember<&L::Active>("Active"),
	Type::MakeMember<&L::ConeInnerAngleInRadians>("ConeInnerAngleInRadians"),
	Type::MakeMember<&L::ConeOuterAngleInRadians>("ConeOuterAngleInRadians"),
	Type::MakeMember<&L::ConeOuterGain>("ConeOuterGain"),
};

constexpr Type::Description s_ListenerDescription = { "AudioListenerComponent", s_ListenerMembers };

} // namespace

const Type::Description& AudioListenerComponent::GetTypeDescription()
{
	return s_ListenerDescription;
}

} // namespace Vorna
