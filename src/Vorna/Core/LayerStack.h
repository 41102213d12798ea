#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vorna {

class Layer;

// Ordered layers, ordinary layers below overlays (index 0 at the bottom). Updates walk it bottom
// up and events top down. It does not own its layers. Main thread.
class LayerStack
{
public:
	// Above every existing layer, below every overlay.
	void PushLayer(Layer* layer);
	// On top.
	void PushOverlay(Layer* layer);
	// Removes a layer pushed with PushLayer; anything else (an overlay, an unknown pointer) changes
	// nothing and returns false. The layer is neither detached nor deleted.
	bool PopLayer(Layer* layer);
	// Removes an overlay pushed with PushOverlay; anything else changes nothing and returns false.
	bool PopOverlay(Layer* layer);

	size_t Size() const { return m_Layers.size(); }
	uint32_t GetLayerInsertIndex() const { return m_LayerInsertIndex; }
	Layer* operator[](size_t index) const { return m_Layers[index]; }

	std::vector<Layer*>::iterator begin() { return m_Layers.begin(); }
	std::vector<Layer*>::iterator end() { return m_Layers.end(); }
	std::vector<Layer*>::const_iterator begin() const { return m_Layers.begin(); }
	std::vector<Layer*>::const_iterator end() const { return m_Layers.end(); }
	std::vector<Layer*>::reverse_iterator rbegin() { return m_Layers.rbegin(); }
	std::vector<Layer*>::reverse_iterator rend() { return m_Layers.rend(); }

private:
	std::vector<Layer*> m_Layers;
	uint32_t m_LayerInsertIndex = 0;
};

} // namespace Vorna
