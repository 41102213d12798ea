#pragma once

#include "Vorna/Physics/PhysicsLayerTable.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vorna {

// The process's physics layers, one PhysicsLayerTable for the whole program: the project file
// fills it when a project opens, the settings page edits it, bodies and scripts name layers by id.
// There is no lock: it changes only on the main thread, and physics updates, which read it on
// worker threads, finish before the main thread goes on.
class PhysicsLayerManager
{
public:
	// See PhysicsLayerTable for what each operation does.
	static uint32_t AddLayer(const std::string& name, bool collidesWithAll) { return s_Layers.AddLayer(name, collidesWithAll); }
	static uint32_t GetNextLayerID() { return s_Layers.GetNextLayerID(); }
	static void RemoveLayer(uint32_t layerID) { s_Layers.RemoveLayer(layerID); }
	static void SetLayerCollision(uint32_t layerID, uint32_t otherLayerID, bool collide) { s_Layers.SetLayerCollision(layerID, otherLayerID, collide); }
	static void SetCollidesWithSelf(uint32_t layerID, bool collidesWithSelf) { s_Layers.SetCollidesWithSelf(layerID, collidesWithSelf); }
	static void UpdateLayerName(uint32_t layerID, const std::string& name) { s_Layers.UpdateLayerName(layerID, name); }
	static void ClearLayers() { s_Layers.ClearLayers(); }

	static const PhysicsLayer& GetLayer(uint32_t layerID) { return s_Layers.GetLayer(layerID); }
	static const PhysicsLayer& GetLayer(std::string_view name) { return s_Layers.GetLayer(name); }
	static bool ShouldCollide(uint32_t layerID, uint32_t otherLayerID) { return s_Layers.ShouldCollide(layerID, otherLayerID); }
	static bool CollidesInWorld(uint32_t layerID, uint32_t otherLayerID) { return s_Layers.CollidesInWorld(layerID, otherLayerID); }
	static std::vector<PhysicsLayer> GetLayerCollisions(uint32_t layerID) { return s_Layers.GetLayerCollisions(layerID); }
	static bool IsLayerValid(uint32_t layerID) { return s_Layers.IsLayerValid(layerID); }
	static bool IsLayerValid(std::string_view name) { return s_Layers.IsLayerValid(name); }

	static const std::vector<PhysicsLayer>& GetLayers() { return s_Layers.GetLayers(); }
	static const std::vector<std::string>& GetLayerNames() { return s_Layers.GetLayerNames(); }

	// The whole table, to copy or to replace at once (a project read that succeeded). Main thread.
	static const PhysicsLayerTable& GetTable() { return s_Layers; }
	static void SetTable(PhysicsLayerTable table) { s_Layers = std::move(table); }

private:
	static inline PhysicsLayerTable s_Layers;
};

} // namespace Vorna
