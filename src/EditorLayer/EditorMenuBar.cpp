#include "EditorLayer/EditorMenuBar.h"

#include <algorithm>

namespace Vorna {

void EditorMenuBar::AddItem(std::string_view menu, std::string label, std::function<void()> action)
{
	auto it = std::find_if(m_Menus.begin(), m_Menus.end(), [menu](const Menu& existing) { return existing.Label == menu; });
	if (it == m_Menus.end())
		it = m_Menus.insert(m_Menus.end(), Menu{ std::string(menu), {} });
	it->Items.push_back({ std::move(label), std::move(action) });
}

bool EditorMenuBar::Activate(std::string_view menu, std::string_view item) const
{
	for (const Menu& candidate : m_Menus)
	{
		if (candidate.Label != menu)
			continue;
		for (const Item& entry : candidate.Items)
		{
			if (entry.Label == item && entry.Action)
			{
				entry.Action();
				return true;
			}
		}
	}
	return false;
}

} // namespace Vorna
