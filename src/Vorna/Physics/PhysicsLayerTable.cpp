#include "Vorna/Physics/PhysicsLayerTable.h"

#include <algorithm>
#include <utility>

namespace Vorna {

namespace {

const PhysicsLayer& NullLayer()
{
	static const PhysicsLayer s_NullLayer = { PhysicsLayerTable::NullLayerID, "NULL", 0xFFFFFFFF, 0xFFFFFFFF, true };
	return s_NullLayer;
}

} // namespace

PhysicsLayerTable::PhysicsLayerTable()
	: m_Layers{ PhysicsLayer{ 0, "Default", 1, 0, true } }, m_LayerNames{ "Default" }
{
}

uint32_t PhysicsLayerTable::AddLayer(const std::string& name, bool collidesWithAll)
{
	if (const PhysicsLayer* existing = FindLayer(name))
		return existing->LayerID;

	const uint32_t layerID = GetNextLayerID();
	if (layerID >= MaxLayers)
		return NullLayerID;
	InsertLayer(layerID, name, collidesWithAll);
	return layerID;
}

uint32_t PhysicsLayerTable::AddLayer(uint32_t layerID, const std::string& name, bool collidesWithAll)
{
	if (const PhysicsLayer* existing = FindLayer(name))
		return existing->LayerID;
	if (layerID == 0 || layerID >= MaxLayers || FindLayer(layerID))
		return NullLayerID;
	InsertLayer(layerID, name, collidesWithAll);
	return layerID;
}

void PhysicsLayerTable::InsertLayer(uint32_t layerID, const std::string& name, bool collidesWithAll)
{
	const uint32_t bit = 1u << layerID;
	const auto position = std::lower_bound(m_Layers.begin(), m_Layers.end(), layerID,
		[](const PhysicsLayer& layer, uint32_t id) { return layer.LayerID < id; });
	const auto index = position - m_Layers.begin();
	m_Layers.insert(position, PhysicsLayer{ layerID, name, bit, bit, true });
	m_LayerNames.insert(m_LayerNames.begin() + index, name);

	if (collidesWithAll)
	{
		for (const PhysicsLayer& layer : m_Layers)
			SetLayerCollision(layerID, layer.LayerID, true);
	}
}

uint32_t PhysicsLayerTable::GetNextLayerID() const
{
	for (size_t i = 1; i < m_Layers.size(); i++)
	{
		if (m_Layers[i].LayerID != m_Layers[i - 1].LayerID + 1)
			return m_Layers[i - 1].LayerID + 1;
	}
	return uint32_t(m_Layers.size());
}

void PhysicsLayerTable::RemoveLayer(uint32_t layerID)
{
	const PhysicsLayer* removed = FindLayer(layerID);
	if (!removed)
		return;
	const uint32_t bit = removed->BitValue;
	const auto index = removed - m_Layers.data();
	for (PhysicsLayer& layer : m_Layers)
		layer.CollidesWith &= ~bit;
	m_LayerNames.erase(m_LayerNames.begin() + index);
	m_Layers.erase(m_Layers.begin() + index);
}

void PhysicsLayerTable::SetLayerCollision(uint32_t layerID, uint32_t otherLayerID, bool collide)
{
	PhysicsLayer* layer = FindLayer(layerID);
	PhysicsLayer* other = FindLayer(otherLayerID);
	if (!layer || !other)
		return;
	if (!collide)
	{
		layer->CollidesWith &= ~other->BitValue;
		other->CollidesWith &= ~layer->BitValue;
	}
	else if ((layer->CollidesWith & other->BitValue) == 0)
	{
		layer->CollidesWith |= other->BitValue;
		other->CollidesWith |= layer->BitValue;
	}
}

void PhysicsLayerTable::SetCollidesWithSelf(uint32_t layerID, bool collidesWithSelf)
{
	if (PhysicsLayer* layer = FindLayer(layerID))
		layer->CollidesWithSelf = collidesWithSelf;
}

void PhysicsLayerTable::UpdateLayerName(uint32_t layerID, const std::string& name)
{
	if (FindLayer(name))
		return;
	PhysicsLayer* layer = FindLayer(layerID);
	if (!layer)
		return;
	m_LayerNames[layer - m_Layers.data()] = name;
	layer->Name = name;
}

void PhysicsLayerTable::ClearLayers()
{
	m_Layers.resize(1);
	m_LayerNames.resize(1);
}

const PhysicsLayer& PhysicsLayerTable::GetLayer(uint32_t layerID) const
{
	const PhysicsLayer* layer = FindLayer(layerID);
	return layer ? *layer : NullLayer();
}

const PhysicsLayer& PhysicsLayerTable::GetLayer(std::string_view name) const
{
	const PhysicsLayer* layer = FindLayer(name);
	return layer ? *layer : NullLayer();
}

bool PhysicsLayerTable::ShouldCollide(uint32_t layerID, uint32_t otherLayerID) const
{
	return (GetLayer(layerID).CollidesWith & GetLayer(otherLayerID).BitValue) != 0;
}

bool PhysicsLayerTable::CollidesInWorld(uint32_t layerID, uint32_t otherLayerID) const
{
	const PhysicsLayer* layer = FindLayer(layerID);
	const PhysicsLayer* other = FindLayer(otherLayerID);
	if (!layer || !other)
		return true;
	if (layer->LayerID == other->LayerID)
		return layer->CollidesWithSelf;
	return (layer->CollidesWith & other->BitValue) != 0 && (other->CollidesWith & layer->BitValue) != 0;
}

std::vector<PhysicsLayer> PhysicsLayerTable::GetLayerCollisions(uint32_t layerID) const
{
	const PhysicsLayer& layer = GetLayer(layerID);
	std::vector<PhysicsLayer> collisions;
	for (const PhysicsLayer& other : m_Layers)
	{
		if (other.LayerID != layer.LayerID && (layer.CollidesWith & other.BitValue) != 0)
			collisions.push_back(other);
	}
	return collisions;
}

bool PhysicsLayerTable::IsLayerValid(uint32_t layerID) const
{
	return IsValid(FindLayer(layerID));
}

bool PhysicsLayerTable::IsLayerValid(std::string_view name) const
{
	return IsValid(FindLayer(name));
}

PhysicsLayer* PhysicsLayerTable::FindLayer(uint32_t layerID)
{
	return const_cast<PhysicsLayer*>(std::as_const(*this).FindLayer(layerID));
}

const PhysicsLayer* PhysicsLayerTable::FindLayer(uint32_t layerID) const
{
	// The physics worlds ask for every pair they test: while no id is missing, the id is the index.
	if (layerID < m_Layers.size() && m_Layers[layerID].LayerID == layerID)
		return &m_Layers[layerID];
	const auto position = std::lower_bound(m_Layers.begin(), m_Layers.end(), layerID,
		[](const PhysicsLayer& layer, uint32_t id) { return layer.LayerID < id; });
	return position != m_Layers.end() && position->LayerID == layerID ? &*position : nullptr;
}

const PhysicsLayer* PhysicsLayerTable::FindLayer(std::string_view name) const
{
	const auto position = std::find_if(m_Layers.begin(), m_Layers.end(), [name](const PhysicsLayer& layer) { return layer.Name == name; });
	return position != m_Layers.end() ? &*position : nullptr;
}

bool PhysicsLayerTable::IsValid(const PhysicsLayer* layer)
{
	return layer && layer->LayerID != NullLayerID && !layer->Name.empty() && layer->BitValue != 0;
}

} // namespace Vorna
