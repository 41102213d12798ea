#pragma once

#include "Vorna/Core/Events/Event.h"
#include "Vorna/Core/UUID.h"

#include <fmt/format.h>

namespace Vorna {

// The selection of a context (a scene or an editor) gained or lost one item.
class SelectionChangedEvent : public Event
{
public:
	SelectionChangedEvent(UUID contextID, UUID selectionID, bool selected)
		: m_ContextID(contextID), m_SelectionID(selectionID), m_Selected(selected) {}

	UUID GetContextID() const { return m_ContextID; }
	UUID GetSelectionID() const { return m_SelectionID; }
	bool IsSelected() const { return m_Selected; }

	std::string ToString() const override
	{
		return fmt::format("EntitySelectionChangedEvent: Context({}), Selection({}), {}", m_ContextID, m_SelectionID, m_Selected ? 1 : 0);
	}

	VN_EVENT_CLASS_TYPE(SelectionChanged)
	VN_EVENT_CLASS_CATEGORY(EventCategoryScene)

private:
	UUID m_ContextID;
	UUID m_SelectionID;
	bool m_Selected;
};

class AssetReloadedEvent : public Event
{
public:
	explicit AssetReloadedEvent(UUID assetHandle) : AssetHandle(assetHandle) {}

	std::string ToString() const override { return "AssetReloadedEvent"; }

	VN_EVENT_CLASS_TYPE(AssetReloaded)
	VN_EVENT_CLASS_CATEGORY(EventCategoryAsset)

	UUID AssetHandle;
};

} // namespace Vorna
