#pragma once

#include "Vorna/Animation/GraphEventQueue.h"
#include "Vorna/Animation/Pose.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"

#include <cstdint>

namespace Vorna::AnimationGraph {

// A running animation graph on one mesh: its clock, its "BoneTransforms" output and the events it
// raised. The node processors that compute the pose from clips, state machines and blend spaces
// come with the graph runtime; until then the output holds what was written into it (identity
// transforms at first) and Process only advances the clock. Main thread.
class AnimationGraph : public RefCounted
{
public:
	// An instance on `mesh` whose pose covers `boneCount` skeleton bones.
	AnimationGraph(UUID mesh, uint32_t boneCount);

	// Puts the instance back to its initial state: clock at 0, no root motion, no queued events.
	// `previous` (may be null) is the instance this one replaces.
	void Init(const Ref<AnimationGraph>& previous);
	// Advances the graph by `seconds`.
	void Process(float seconds);

	const Pose& GetPose() const { return m_Pose; }
	// The output the node processors write.
	Pose& GetOutputPose() { return m_Pose; }

	// Raises an event from inside the graph.
	void RaiseEvent(Identifier event) { m_Events.Push(std::move(event)); }
	// Delivers each queued event once, in order, to `callback(context, event)`, and empties the
	// queue; a null callback drops them.
	void HandleOutgoingEvents(void* context, GraphEventQueue::Callback callback) { m_Events.HandleOutgoingEvents(context, callback); }
	size_t GetQueuedEventCount() const { return m_Events.GetCount(); }

	UUID GetMeshHandle() const { return m_Mesh; }

private:
	UUID m_Mesh;
	Pose m_Pose;
	GraphEventQueue m_Events;
};

} // namespace Vorna::AnimationGraph
