#include "Vorna/Editor/PanelManager.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/ImGui/ImGuiCalls.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Vorna {

namespace {

constexpr const char* LogTag = "PanelManager";

// Byte-wise, case-folded with the C library's tolower; a proper prefix sorts first.
bool NameLess(const PanelData* a, const PanelData* b)
{
	return std::lexicographical_compare(a->Name, a->Name + std::char_traits<char>::length(a->Name), b->Name,
		b->Name + std::char_traits<char>::length(b->Name), [](char x, char y) {
			return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
		});
}

std::string ReadableTypeName(const std::type_info& type)
{
	int status = 0;
	std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
	std::string name = status == 0 && demangled ? demangled.get() : type.name();
	// Messages name the class without its namespaces, as panel code writes it.
	if (const size_t scope = name.rfind("::"); scope != std::string::npos && name.find('<') == std::string::npos)
		name.erase(0, scope + 2);
	return name;
}

} // namespace

bool PanelManager::AddPanelData(PanelCategory category, const PanelData& data)
{
	PanelMap& panels = GetPanels(category);
	const uint32_t id = Identifier::Hash(data.ID);
	if (panels.contains(id))
	{
		VN_CORE_ERROR_TAG(LogTag, "A panel with the id '{0}' has already been added.", data.ID);
		return false;
	}
	panels.emplace(id, data);
	return true;
}

PanelData* PanelManager::GetPanelData(uint32_t id)
{
	return const_cast<PanelData*>(std::as_const(*this).GetPanelData(id));
}

const PanelData* PanelManager::GetPanelData(uint32_t id) const
{
	for (const PanelMap& panels : m_Panels)
	{
		if (auto it = panels.find(id); it != panels.end())
			return &it->second;
	}
	return nullptr;
}

const PanelData* PanelManager::FindPanelData(std::string_view id, bool logMissing) const
{
	const PanelData* data = GetPanelData(id);
	if (!data && logMissing)
		VN_CORE_ERROR_TAG(LogTag, "Couldn't find panel with id '{0}'", id);
	return data;
}

void PanelManager::LogWrongPanelType(std::string_view id, const std::type_info& type)
{
	VN_CORE_ERROR_TAG(LogTag, "Panel '{0}' is not a {1}", id, ReadableTypeName(type));
}

void PanelManager::RemovePanel(std::string_view id)
{
	const uint32_t hash = Identifier::Hash(id);
	for (size_t category = 0; category < m_Panels.size(); ++category)
	{
		auto it = m_Panels[category].find(hash);
		if (it == m_Panels[category].end())
			continue;
		// The sorted view points into the map: the entry leaves it first, so drawing never
		// reaches a removed panel.
		std::erase(m_SortedPanels[category], &it->second);
		m_Panels[category].erase(it);
		return;
	}
	VN_CORE_ERROR_TAG(LogTag, "Couldn't find panel with id '{0}'", id);
}

void PanelManager::SortPanels()
{
	for (size_t category = 0; category < m_Panels.size(); ++category)
	{
		std::vector<PanelData*>& sorted = m_SortedPanels[category];
		sorted.clear();
		sorted.reserve(m_Panels[category].size());
		for (auto& [id, data] : m_Panels[category])
			sorted.push_back(&data);
		std::sort(sorted.begin(), sorted.end(), NameLess);
	}
}

void PanelManager::OnImGuiRender()
{
	if (!ImGuiCalls::Get())
		return;
	for (const std::vector<PanelData*>& sorted : m_SortedPanels)
	{
		for (PanelData* data : sorted)
			DrawPanel(*data, EditorApplicationSettings::Get().SimpleUX);
	}
}

void PanelManager::DrawPanel(PanelData& data, bool simpleMode)
{
	if (!data.IsVisible(simpleMode))
		return;
	const bool wasOpen = data.IsOpen;
	ImGuiCalls::Get()->SetNextWindowClass(WindowClassSpec{ data.WindowClassId, data.DockNodeFlags, data.WindowClassId == 0 });
	data.Panel->OnImGuiRender(data.IsOpen);
	if (wasOpen && !data.IsOpen)
	{
		data.Panel->OnClose();
		Serialize();
	}
}

void PanelManager::OnEvent(Event& event)
{
	ForEachPanel([&](EditorPanel& panel) { panel.OnEvent(event); });
}

void PanelManager::SetSceneContext(const Ref<Scene>& scene)
{
	ForEachPanel([&](EditorPanel& panel) { panel.SetSceneContext(scene); });
}

void PanelManager::OnProjectChanged(const Ref<Project>& project)
{
	ForEachPanel([&](EditorPanel& panel) { panel.OnProjectChanged(project); });
	Deserialize();
}

void PanelManager::OnProjectClosing(const Ref<Project>& project)
{
	ForEachPanel([&](EditorPanel& panel) { panel.OnProjectClosing(project); });
}

} // namespace Vorna
