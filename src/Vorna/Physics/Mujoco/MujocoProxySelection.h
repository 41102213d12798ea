#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/Entity.h"

#include <unordered_set>
#include <vector>

namespace Vorna {

// Which of a runtime scene's collider proxies and equality constraints go into the model of one
// MuJoCo scene root, and which of them that root owns.
//
// A scene may hold several MuJoCo roots, each compiling a model of its own. A static proxy (no
// MujocoJointComponent) is scenery every robot must touch, so it goes into every model. A proxy
// with a joint moves, and two models simulating the same body would each move it their own way, so
// it goes into one model only: that of its owner, the nearest MuJoCo root among the entity and its
// ancestors, else the root with the smallest UUID. A proxy below a proxy that a model leaves out
// is left out with it (its body would hang on the missing one). An equality constraint goes into
// the models that hold every proxy it names; a tendon constraint goes to its entity's owner.
//
// A proxy's component ids (body, geom, joint) are those of its owner's model: every root keeps the
// ids of its own model, and only the owner writes them into the components.
//
// Reads the scene; main thread or the compile job that owns the scene.
class MujocoProxySelection
{
public:
	// The selection for the model of `root` (valid) in its scene.
	static MujocoProxySelection ForRoot(Entity root);

	// True when the entity carries any of the five MuJoCo collider components.
	static bool IsProxy(const Entity& entity);

	// The root whose model this selection is for; its scene holds every entity named here.
	Entity GetRoot() const { return m_Root; }

	// The proxies that go into the model, in ascending UUID order.
	const std::vector<Entity>& GetProxies() const { return m_Proxies; }
	// The entities whose equality constraint goes into the model, in ascending UUID order.
	const std::vector<Entity>& GetEqualities() const { return m_Equalities; }
	// True when the proxy with this UUID goes into the model.
	bool Includes(UUID proxy) const { return m_Included.contains(proxy); }
	// True when this root owns `entity`: the component ids it writes are this model's.
	bool Owns(const Entity& entity) const;

private:
	MujocoProxySelection(Entity root, UUID firstRoot) : m_Root(root), m_FirstRoot(firstRoot) {}

	UUID OwnerOf(const Entity& entity) const;
	bool IsWithinModel(const Entity& proxy) const;
	bool NamesOnlyIncludedProxies(const Entity& entity, UUID other) const;

	Entity m_Root;
	UUID m_FirstRoot; // the smallest MuJoCo root UUID of the scene
	std::vector<Entity> m_Proxies;
	std::vector<Entity> m_Equalities;
	std::unordered_set<UUID> m_Included;
};

} // namespace Vorna
