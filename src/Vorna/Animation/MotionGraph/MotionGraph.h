#pragma once

#include "Vorna/Animation/GraphEventQueue.h"
#include "Vorna/Animation/MotionGraph/JointStates.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Core/Value.h"
#include "Vorna/Physics/Mujoco/MujocoFwd.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

namespace Vorna::MotionGraph {

// Graph inputs by input id (the hash of the input's name), in ascending id order.
using GraphInputs = std::map<uint32_t, Value>;

// What compiling a motion graph asset yields, shared by every instance made from it: its identity
// and the initial values of its graph inputs. The node descriptions it will carry come with the
// graph runtime.
class Prototype : public RefCounted
{
public:
	UUID GetID() const { return m_ID; }

	// The inputs a new instance starts from.
	const GraphInputs& GetInputs() const { return m_Inputs; }
	// Declares an input with its initial value, replacing one with the same id.
	void SetInput(uint32_t id, Value initialValue) { m_Inputs.insert_or_assign(id, std::move(initialValue)); }

private:
	UUID m_ID;
	GraphInputs m_Inputs;
};

// A running motion graph bound to one compiled MuJoCo model: its clock, its "JointStates" output
// and the events it raised. The node processors that compute joint states come with the graph
// runtime; until then the output holds what was written into it (the model's reference pose and
// zero velocities at first) and Process only advances the clock. Main thread.
class MotionGraph : public RefCounted
{
public:
	// An instance of `prototype` for the MuJoCo scene asset `model`, sized for `mjModel`.
	MotionGraph(Ref<Prototype> prototype, UUID model, const mjModel* mjModel, const mjData* mjData);

	// Puts the instance back to its initial state: clock at 0, the reference pose, no queued events.
	// `previous` (may be null) is the instance this one replaces.
	void Init(const Ref<MotionGraph>& previous);
	// Hands the scene placement of the robot (engine frame) and the engine-to-MuJoCo axis rotation
	// to the graph.
	void SetSceneTransform(const glm::vec3& translation, const glm::quat& axisRotation);
	// Advances the graph by `seconds`.
	void Process(float seconds);

	const JointStates& GetJointStates() const { return m_JointStates; }
	// The output the node processors write.
	JointStates& GetOutputJointStates() { return m_JointStates; }

	// Runs only while active; true at creation, switched by scripts.
	bool IsActive() const { return m_Active; }
	void SetActive(bool active) { m_Active = active; }

	void RaiseEvent(Identifier event) { m_Events.Push(std::move(event)); }
	// Delivers each queued event once, in order, to `callback(context, event)`, and empties the
	// queue; a null callback drops them.
	void HandleOutgoingEvents(void* context, GraphEventQueue::Callback callback) { m_Events.HandleOutgoingEvents(context, callback); }
	size_t GetQueuedEventCount() const { return m_Events.GetCount(); }

	// The instance's input values, starting as the prototype's; values change, the set of ids does not.
	const GraphInputs& GetInputs() const { return m_Inputs; }
	// The value of the input with this id, to read or overwrite in place; null for an id the graph
	// does not have.
	Value* TryGetInput(uint32_t id);
	// The graph's input events (inputs that carry no value, only a trigger), in declaration order.
	const std::vector<Identifier>& GetInputEvents() const { return m_InputEvents; }
	void AddInputEvent(Identifier event) { m_InputEvents.push_back(std::move(event)); }
	// Whether the graph declares the input event of that hash.
	bool HasInputEvent(uint32_t id) const;
	// What runs when an input event fires; it receives the identifier it was fired with.
	using InputEventHandler = std::function<void(const Identifier&)>;
	// Connects `handler` to the input event of that hash; false when the graph has no such event.
	bool ConnectInputEvent(uint32_t id, InputEventHandler handler);
	// Fires the input event whose hash `event` carries: its handlers run in the order they were
	// connected, each with `event`. False when the graph has no such input event.
	bool FireInputEvent(const Identifier& event);

	UUID GetModelHandle() const { return m_Model; }
	const Ref<Prototype>& GetPrototype() const { return m_Prototype; }
	const glm::vec3& GetSceneTranslation() const { return m_SceneTranslation; }
	const glm::quat& GetAxisRotation() const { return m_AxisRotation; }
	float GetTime() const { return m_Time; }

private:
	Ref<Prototype> m_Prototype;
	UUID m_Model;
	JointStates m_InitialJointStates;
	JointStates m_JointStates;
	GraphInputs m_Inputs;
	std::vector<Identifier> m_InputEvents;
	std::unordered_map<uint32_t, std::vector<InputEventHandler>> m_InputEventHandlers; // by event hash
	glm::vec3 m_SceneTranslation = { 0.0f, 0.0f, 0.0f };
	glm::quat m_AxisRotation = { 1.0f, 0.0f, 0.0f, 0.0f };
	float m_Time = 0.0f; // seconds since Init
	bool m_Active = true;
	GraphEventQueue m_Events;
};

} // namespace Vorna::MotionGraph
