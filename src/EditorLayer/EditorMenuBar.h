#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

// The editor's menus as data: which menus the bar has and what each item does. The ImGui layer
// draws it (a menu per entry, an item per action); the editor and the tests run the same actions.
// Main thread.
class EditorMenuBar
{
public:
	struct Item
	{
		std::string Label;
		std::function<void()> Action;
	};

	struct Menu
	{
		std::string Label;
		std::vector<Item> Items;
	};

	// Appends an item to the menu of that label; a menu not there yet is added at the bar's end.
	void AddItem(std::string_view menu, std::string label, std::function<void()> action);
	// The menus in the bar's order, each with its items in order.
	const std::vector<Menu>& GetMenus() const { return m_Menus; }
	// Runs the item as choosing it in the menu does; false when the menu has no such item.
	bool Activate(std::string_view menu, std::string_view item) const;

private:
	std::vector<Menu> m_Menus;
};

} // namespace Vorna
