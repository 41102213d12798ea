#pragma once

#include "Vorna/Physics/PhysicsLayer.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

// A set of at most 32 named physics layers ordered by id, with their collision masks. Starts with
// the Default layer (id 0) alone. Lookups of an id or name that names no layer give the null layer
// (id 0xFFFFFFFF, name "NULL", every mask bit set). Not synchronised: the owner decides the thread.
class PhysicsLayerTable
{
public:
	static constexpr uint32_t NullLayerID = 0xFFFFFFFF;
	// Masks are 32 bits wide: one bit per layer.
	static constexpr size_t MaxLayers = 32;

	PhysicsLayerTable();

	// The id of the layer with that exact name when there is one (nothing changes); otherwise adds
	// a layer at the lowest free id that collides with itself and, with `collidesWithAll`, with
	// every layer, and returns its id. NullLayerID, with nothing changed, when the table is full.
	uint32_t AddLayer(const std::string& name, bool collidesWithAll);
	// The same at a given id, which a project file stores so that removing a layer never
	// renumbers the others: the id of the layer with that exact name when there is one (nothing
	// changes); otherwise NullLayerID, with nothing changed, when the id is 0, MaxLayers or more,
	// or taken.
	uint32_t AddLayer(uint32_t layerID, const std::string& name, bool collidesWithAll);
	// The id AddLayer would give a new layer (MaxLayers or more when the table is full).
	uint32_t GetNextLayerID() const;
	// Removes the layer and its bit from every other mask; the other layers keep their ids.
	void RemoveLayer(uint32_t layerID);

	// With `collide`, adds each layer's bit to the other's mask unless a's mask already holds b's
	// bit; without, removes both bits. Nothing changes when either id names no layer.
	void SetLayerCollision(uint32_t layerID, uint32_t otherLayerID, bool collide);
	// Sets whether two bodies on the layer collide; nothing changes when the id names no layer.
	void SetCollidesWithSelf(uint32_t layerID, bool collidesWithSelf);
	// Renames the layer; nothing changes when any layer already bears the name or the id names none.
	void UpdateLayerName(uint32_t layerID, const std::string& name);
	// Shrinks the table to its first layer, which keeps its masks and flag as they are.
	void ClearLayers();

	// The layer, or the null layer. Constant time while no id is missing.
	const PhysicsLayer& GetLayer(uint32_t layerID) const;
	const PhysicsLayer& GetLayer(std::string_view name) const;
	// Whether layer a's mask holds layer b's bit (no same-layer rule).
	bool ShouldCollide(uint32_t layerID, uint32_t otherLayerID) const;
	// Whether bodies on the two layers collide in a physics world: on one layer, when it collides
	// with itself; on two, when each mask holds the other's bit, so the order never matters. An id
	// that names no layer collides with everything.
	bool CollidesInWorld(uint32_t layerID, uint32_t otherLayerID) const;
	// Copies of the other layers whose bit is in the layer's mask, in table order; every layer for
	// an id that names none.
	std::vector<PhysicsLayer> GetLayerCollisions(uint32_t layerID) const;
	// True when the id (or name) names a layer with a non-empty name and a bit.
	bool IsLayerValid(uint32_t layerID) const;
	bool IsLayerValid(std::string_view name) const;

	const std::vector<PhysicsLayer>& GetLayers() const { return m_Layers; }
	// The layer names in table order, for pickers.
	const std::vector<std::string>& GetLayerNames() const { return m_LayerNames; }

	bool operator==(const PhysicsLayerTable&) const = default;

private:
	void InsertLayer(uint32_t layerID, const std::string& name, bool collidesWithAll);
	PhysicsLayer* FindLayer(uint32_t layerID);
	const PhysicsLayer* FindLayer(uint32_t layerID) const;
	const PhysicsLayer* FindLayer(std::string_view name) const;
	static bool IsValid(const PhysicsLayer* layer);

private:
	std::vector<PhysicsLayer> m_Layers; // ordered by LayerID
	std::vector<std::string> m_LayerNames; // in the order of m_Layers
};

} // namespace Vorna
