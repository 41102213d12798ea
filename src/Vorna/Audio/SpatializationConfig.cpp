#include "Vorna/Audio/SpatializationConfig.h"

#include "Vorna/Serialization/DescribedTypeSerialization.h"

#include <array>

namespace Vorna {

namespace {

constexpr std::array<Type::EnumeratorName, 4> s_AttenuationModelEnumerators = { {
	{ int32_t(AttenuationModel::None), "None" },
	{ int32_t(AttenuationModel::Inverse), "Inverse" },
	{ int32_t(AttenuationModel::Linear), "Linear" },
	{ int32_t(AttenuationModel::Exponential), "Exponential" },
} };

using C = SpatializationConfig;

const std::array<Type::Member, 15> s_Members = {
	Type::MakeMember<&C::AttenuationMod>("AttenuationMod", s_AttenuationModelEnumerators),
	Type::MakeMember<&C::MinGain>("MinGain"),
	Type::MakeMember<&C::MaxGain>("MaxGain"),
	Type::MakeMember<&C::MinDistance>("MinDistance"),
	Type::MakeMember<&C::MaxDistance>("MaxDistance"),
	Type::MakeMember<&C::ConeInnerAngleInRadians>("ConeInnerAngleInRadians"),
	Type::MakeMember<&C::ConeOuterAngleInRadians>("ConeOuterAngleInRadians"),
	Type::MakeMember<&C::ConeOuterGain>("ConeOuterGain"),
	Type::MakeMember<&C::DopplerFactor>("DopplerFactor"),
	Type::MakeMember<&C::Rolloff>("Rolloff"),
	Type::MakeMember<&C::AirAbsorptionEnabled>("AirAbsorptionEnabled"),
	Type::MakeMember<&C::SpreadFromSourceSize>("SpreadFromSourceSize"),
	Type::MakeMember<&C::SourceSize>("SourceSize"),
	Type::MakeMember<&C::Spread>("Spread"),
	Type::MakeMember<&C::Focus>("Focus"),
};

const Type::Description s_Description = { "SpatializationConfig", s_Members };

} // namespace

const Type::Description& SpatializationConfig::GetTypeDescription()
{
	return s_Description;
}

void SpatializationConfig::CopyValuesFrom(const SpatializationConfig& other)
{
	Serialization::CopyMembers(s_Description, this, &other, ~Serialization::MemberSet(0));
}

bool SpatializationConfig::TakeReloadedValues(const Asset& reloaded)
{
	if (reloaded.GetAssetType() != GetStaticType())
		return false;
	const auto& source = static_cast<const SpatializationConfig&>(reloaded);
	Serialization::CopyMembers(s_Description, this, &source, source.LoadedMembers);
	return true;
}

} // namespace Vorna
