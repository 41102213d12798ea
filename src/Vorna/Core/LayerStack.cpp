#include "Vorna/Core/LayerStack.h"

#include <algorithm>

namespace Vorna {

void LayerStack::PushLayer(Layer* layer)
{
	m_Layers.insert(m_Layers.begin() + m_LayerInsertIndex, layer);
	++m_LayerInsertIndex;
}

void LayerStack::PushOverlay(Layer* layer)
{
	m_Layers.push_back(layer);
}

// Searching only the matching range keeps the layer/overlay boundary right: removing an
// overlay through PopLayer would otherwise move an overlay below the boundary.
bool LayerStack::PopLayer(Layer* layer)
{
	const auto layersEnd = m_Layers.begin() + m_LayerInsertIndex;
	const auto it = std::find(m_Layers.begin(), layersEnd, layer);
	if (it == layersEnd)
		return false;
	m_Layers.erase(it);
	--m_LayerInsertIndex;
	return true;
}

bool LayerStack::PopOverlay(Layer* layer)
{
	const auto it = std::find(m_Layers.begin() + m_LayerInsertIndex, m_Layers.end(), layer);
	if (it == m_Layers.end())
		return false;
	m_Layers.erase(it);
	return true;
}

} // namespace Vorna
