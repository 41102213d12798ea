#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/ImGui/ImGuiExPropertyEdit.h"
#include "Vorna/Scene/AudioComponents.h"

#include <memory>
#include <span>

namespace Vorna {
class Scene;
}

// The audio listener's reflected edit group. Main thread, inside an ImGui frame.
namespace Vorna::Properties {

// How the audio listener's members are shown: the cone angles in degrees, the outer gain within 0..1.
template<>
struct GenericPropertySet<AudioListenerComponent>
{
	Property<bool> Active;
	PropDisplayDegrees<float> ConeInnerAngleInRadians{ nullptr, "Cone Inner Angle", nullptr, 0.0f, 360.0f, 1.0f, &ConvertRadiansToDegrees,
		&ConvertDegreesToRadians };
	PropDisplayDegrees<float> ConeOuterAngleInRadians{ nullptr, "Cone Outer Angle", nullptr, 0.0f, 360.0f, 1.0f, &ConvertRadiansToDegrees,
		&ConvertDegreesToRadians };
	PropGain<float> ConeOuterGain{ nullptr, "Outer Gain", nullptr, 0.0f, 1.0f, 0.01f };

	static const PropertySetDescription& GetDescription();
};

using AudioListenerComponentPropertySet = GenericPropertySet<AudioListenerComponent>;

// The group for one listener in its scene. Ticking "Active" makes it the scene's only active
// listener: every other listener of the scene is unticked. The rule is bound to the group's handler,
// so it reaches the rows through AddCallbackHandler or SetCallbackHandler. The component and the
// scene must outlive the edit; it is meant to be built, drawn and destroyed every frame.
class AudioListenerComponentParameterEdit
{
public:
	AudioListenerComponentParameterEdit(AudioListenerComponent& component, Ref<Scene> scene);
	~AudioListenerComponentParameterEdit();

	AudioListenerComponentParameterEdit(const AudioListenerComponentParameterEdit&) = delete;
	AudioListenerComponentParameterEdit& operator=(const AudioListenerComponentParameterEdit&) = delete;

	// The group's DisplayGroupEdit.
	bool DisplayEdit(Flags<EEditGroupOptions> groupOptions, Flags<EEditOptions> editOptions);

	void AddCallbackHandler(CallbackHandler& handler) { m_Group->AddCallbackHandler(handler); }
	void SetCallbackHandler(CallbackHandler& handler) { m_Group->SetCallbackHandler(handler); }
	PropertyEditGroup& GetGroup() { return *m_Group; }

	// The rule itself: when `changedMember` is this listener's Active and it is ticked, every other
	// listener of the scene is unticked.
	void KeepOneActiveListener(void* changedMember);

private:

	std::unique_ptr<PropertyEditGroup> m_Group;
	AudioListenerComponent& m_Component;
	Ref<Scene> m_Scene;
};

// The inspector's audio listener section over the selected listeners of one scene (the first is the
// one edited): changes are copied to the others, rows show mixed values where they differ, and
// with one listener the rows are plain. Ticking "Active" with several selected leaves only the
// first active, since a scene has one active listener. True when a value changed.
bool DrawAudioListenerSection(const Ref<Scene>& scene, std::span<AudioListenerComponent* const> selected);

} // namespace Vorna::Properties
