#include "Vorna/ImGui/ImGuiExAudioListenerEdit.h"

#include "Vorna/Scene/Scene.h"

#include <array>
#include <vector>

namespace Vorna::Properties {

namespace {

using Set = AudioListenerComponentPropertySet;

constexpr std::array<PropertySetMember, 4> s_SetMembers = {
	MakeSetMember<&Set::Active>("Active"),
	MakeSetMember<&Set::ConeInnerAngleInRadians>("ConeInnerAngleInRadians"),
	MakeSetMember<&Set::ConeOuterAngleInRadians>("ConeOuterAngleInRadians"),
	MakeSetMember<&Set::ConeOuterGain>("ConeOuterGain"),
};

constexpr PropertySetDescription s_SetDescription = { "AudioListenerComponentPropertySet", s_SetMembers };

} // namespace

const PropertySetDescription& GenericPropertySet<AudioListenerComponent>::GetDescription()
{
	return s_SetDescription;
}

AudioListenerComponentParameterEdit::AudioListenerComponentParameterEdit(AudioListenerComponent& component, Ref<Scene> scene)
	: m_Group(PropertyEditGroup::CreateFrom(component))
	, m_Component(component)
	, m_Scene(std::move(scene))
{
	m_Group->GetCallbackHandler().ValueChanged.BindLambda([this](void* member) { KeepOneActiveListener(member); });
}

AudioListenerComponentParameterEdit::~AudioListenerComponentParameterEdit()
{
	m_Scene = nullptr;
	m_Group.reset();
}

bool AudioListenerComponentParameterEdit::DisplayEdit(Flags<EEditGroupOptions> groupOptions, Flags<EEditOptions> editOptions)
{
	return m_Group->DisplayGroupEdit(groupOptions, editOptions);
}

void AudioListenerComponentParameterEdit::KeepOneActiveListener(void* changedMember)
{
	if (changedMember != &m_Component.Active || !m_Component.Active || !m_Scene)
		return;
	m_Scene->GetAllEntitiesWith<AudioListenerComponent>().each([](AudioListenerComponent& listener) { listener.Active = false; });
	m_Component.Active = true;
}

bool DrawAudioListenerSection(const Ref<Scene>& scene, std::span<AudioListenerComponent* const> selected)
{
	if (selected.empty())
		return false;
	AudioListenerComponentParameterEdit edit(*selected.front(), scene);
	CallbackHandler selection = MakeSelectionCallbackHandler(AudioListenerComponent::GetTypeDescription(),
		std::vector<void*>(selected.begin(), selected.end()));
	// The copy to the other selected listeners runs after the rule and would tick them all again.
	selection.ValueChanged.BindLambda([&edit](void* member) { edit.KeepOneActiveListener(member); });
	edit.AddCallbackHandler(selection);
	const Flags<EEditOptions> editOptions = selected.size() > 1 ? EEditOptions::MultiEdit : EEditOptions::None;
	return edit.DisplayEdit(EEditGroupOptions::NoHeader, editOptions);
}

} // namespace Vorna::Properties
