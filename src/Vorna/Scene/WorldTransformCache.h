#pragma once

#include "Vorna/Core/ECS/EntityHandle.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/TransformHierarchy.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Vorna {

namespace ECS {
template<typename T>
class Storage;
}

class Entity;
class Scene;
struct RelationshipComponent;
struct TransformComponent;

// The world transforms of one scene's entities, kept between queries so that asking for every
// entity every frame does not compose every chain afresh.
//
// Local transforms are plain data that any code may write through a reference at any time (the
// editor, physics write-back, scripts through their bindings), so no write can be trusted to
// announce itself. A cached world transform is therefore never used on trust: each call walks the
// chains it needs and compares, bit for bit, every link's current local transform and parent UUID
// with the ones its cached value was composed from, and every parent's composition stamp with the
// one the child was composed against. Only what differs is composed again, top down, so a result
// is always bit-identical to TransformHierarchy::ResolveWorldUncached at the time of the call.
//
// A single query checks its entity's whole chain, one comparison per ancestor; an edited entity
// costs one composition for itself and one for each descendant asked for afterwards. The batch
// calls check each link once per call however many entities lie below it, which is the per-frame
// pass a renderer wants: no code but the cache's runs during a call, so nothing can change
// between the check of a link and its use.
//
// Owned by its scene; main thread only (queries change the cache even through a const scene).
class WorldTransformCache
{
public:
	explicit WorldTransformCache(const Scene& scene);
	~WorldTransformCache();

	WorldTransformCache(const WorldTransformCache&) = delete;
	WorldTransformCache& operator=(const WorldTransformCache&) = delete;

	// The entity's world transform. Fatal when the entity is invalid, when it or an ancestor lacks
	// its transform or relationship component, or when the parent links form a loop.
	ResolvedTransform GetWorld(ECS::EntityHandle entity);
	// The same as a matrix (ResolvedTransform::ToMatrix), made once per composition.
	glm::mat4 GetWorldMatrix(ECS::EntityHandle entity);

	// The world transforms / matrices of many entities of this scene at once, written to the
	// output at the same positions (which must be at least as long). Fatal as GetWorld.
	void GetWorlds(std::span<const Entity> entities, std::span<ResolvedTransform> worlds);
	void GetWorldMatrices(std::span<const Entity> entities, std::span<glm::mat4> matrices);

	// How many world transforms were composed since the cache was made: a measure of work, for
	// profiling overlays and for checking that an edit costs only its own chain.
	uint64_t GetCompositionCount() const { return m_CompositionCount; }

private:
	// What a call reads for every link of a chain, two cache lines, kept apart from the results
	// so that checking a chain touches as little memory as possible.
	struct alignas(64) Link
	{
		ECS::EntityHandle Entity = ECS::Null; // the entity described; another handle resets the entry
		ECS::EntityHandle Parent = ECS::Null; // the entity ParentID resolved to (possibly dead)
		uint64_t Generation = Unresolved;     // m_Generation when Parent and the pointers were taken
		const TransformComponent* Transform = nullptr;
		const RelationshipComponent* Relationship = nullptr;
		UUID ParentID = 0;        // the parent UUID the link was resolved from
		uint64_t Stamp = 0;       // when World last changed (unique); 0 = never composed
		uint64_t ParentStamp = 0; // the parent's Stamp World was composed against; 0 for a root
		uint64_t CheckedIn = 0;   // the call that last found the link current
		ResolvedTransform Local;  // the local transform World was composed from
	};

	struct alignas(64) Result
	{
		ResolvedTransform World;
		uint64_t MatrixStamp = 0; // the Stamp Matrix was made for
		glm::mat4 Matrix = glm::mat4(1.0f);
	};

	static constexpr uint64_t Unresolved = ~uint64_t(0);
	static constexpr uint32_t NoIndex = ~uint32_t(0);

	// Starts a call: takes the component storages and notes whether links may need resolving again.
	void BeginCall();
	// Brings the entity's chain up to date for the current call; returns the entity's index.
	uint32_t Resolve(ECS::EntityHandle entity);
	// The entry of a live entity, reset when it last described another entity at the same index;
	// its parent and component pointers are resolved for the current generation.
	Link& LinkOf(ECS::EntityHandle entity);
	// LinkOf's slow path.
	Link& RefreshLink(ECS::EntityHandle entity);
	// Walks up from the entity until a root or a link already checked in this call, filling
	// m_Chain (the entity first) and m_ChainParent. True when every link walked is as it was when
	// its World was composed.
	bool CollectChain(ECS::EntityHandle entity);
	// Composes what changed along m_Chain, root side first, and marks its links checked.
	void ComposeChain();
	const glm::mat4& MatrixOf(uint32_t index);

	const Scene& m_Scene;
	const ECS::Storage<TransformComponent>* m_Transforms = nullptr;       // set by BeginCall
	const ECS::Storage<RelationshipComponent>* m_Relationships = nullptr; // set by BeginCall
	std::vector<Link> m_Links;       // by entity index
	std::vector<Result> m_Results;   // by entity index
	std::vector<uint32_t> m_Chain;   // scratch: entity indices of the chain being resolved
	uint32_t m_ChainParent = NoIndex; // the checked link above m_Chain's top, if any
	uint64_t m_Call = 0;             // numbers the calls, for Link::CheckedIn
	uint64_t m_Clock = 0;            // the last stamp handed out
	uint64_t m_CompositionCount = 0;
	// Parent links resolved from UUIDs hold while the scene's UUID map keeps its version, and
	// component addresses while neither storage removes or reorders elements; the generation rises
	// when either may have changed, and every entry then resolves both afresh.
	uint64_t m_Generation = 0;
	uint64_t m_MapVersion = Unresolved;
	uint64_t m_TransformLayout = Unresolved;
	uint64_t m_RelationshipLayout = Unresolved;
};

} // namespace Vorna
