// The entity reader's audio sections. Unlike the other components, a member that does not convert
// costs only that member: it is logged and keeps its starting value.
#include "Vorna/Scene/Serialization/SceneEntityReader.h"

#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Scene/AudioComponents.h"

namespace Vorna {

namespace {

// Reads one member when the map holds it; a value that does not convert is logged with the YAML
// library's text and leaves the member as it was.
template<typename T>
void ReadMember(const YAML::Node& map, const char* name, T& member)
{
	const YAML::Node value = map[name];
	if (!value)
		return;
	try
	{
		member = SceneYaml::As<T>(value);
	}
	catch (const YAML::Exception& error)
	{
		EditorAppLog::Error("{}", error.what());
	}
}

bool HasMembers(const YAML::Node& node)
{
	return node.IsDefined() && node.IsMap();
}

} // namespace

void SceneEntityReader::ReadAudioComponent(const YAML::Node& node, Entity entity)
{
	AudioComponent audio;
	if (HasMembers(node))
	{
		ReadMember(node, "StartEvent", audio.StartEvent);
		uint32_t commandID = audio.StartCommandID.GetID();
		ReadMember(node, "StartCommandID", commandID);
		audio.StartCommandID = Audio::CommandID::FromUInt(commandID);
		ReadMember(node, "PlayOnAwake", audio.PlayOnAwake);
		ReadMember(node, "StopIfEntityDestroyed", audio.StopIfEntityDestroyed);
		ReadMember(node, "VolumeMultiplier", audio.VolumeMultiplier);
		ReadMember(node, "PitchMultiplier", audio.PitchMultiplier);
		ReadMember(node, "AutoDestroy", audio.AutoDestroy);
	}
	if (AudioComponent* component = AddComponentOrSkip<AudioComponent>(entity, "AudioComponent"))
		*component = std::move(audio);
}

void SceneEntityReader::ReadAudioListenerComponent(const YAML::Node& node, Entity entity)
{
	// Files that lack the cone angles mean the value older builds started from, not the
	// component's own default.
	AudioListenerComponent listener;
	listener.ConeInnerAngleInRadians = 6.283185f;
	listener.ConeOuterAngleInRadians = 6.283185f;
	if (HasMembers(node))
	{
		ReadMember(node, "Active", listener.Active);
		ReadMember(node, "ConeInnerAngleInRadians", listener.ConeInnerAngleInRadians);
		ReadMember(node, "ConeOuterAngleInRadians", listener.ConeOuterAngleInRadians);
		ReadMember(node, "ConeOuterGain", listener.ConeOuterGain);
	}
	if (AudioListenerComponent* component = AddComponentOrSkip<AudioListenerComponent>(entity, "AudioListenerComponent"))
		*component = listener;
}

} // namespace Vorna
