#include "Vorna/ImGui/ImGuiExAudioListenerEdit.h"
#include "Vorna/ImGui/ImGuiExPropertyEdit.h"

#include <array>

namespace Vorna::Properties {

namespace {

template<typename T>
PropertySetBinding BindingOf()
{
	return { &T::GetTypeDescription(), &GenericPropertySet<T>::GetDescription() };
}

} // namespace

std::span<const PropertySetBinding> GetAllPropertySets()
{
	static const std::array s_Sets = {
		BindingOf<AudioListenerComponent>(),
	};
	return s_Sets;
}

} // namespace Vorna::Properties
