#include "Vorna/Animation/MotionGraph/MotionGraph.h"

#include "Vorna/Core/Assert.h"

#include <mujoco/mujoco.h>

#include <algorithm>

namespace Vorna::MotionGraph {

namespace {

JointStates ReferencePose(const mjModel* model)
{
	JointStates states(static_cast<uint32_t>(model->nq), static_cast<uint32_t>(model->nv));
	std::copy_n(model->qpos0, model->nq, states.Positions().begin());
	return states;
}

} // namespace

MotionGraph::MotionGraph(Ref<Prototype> prototype, UUID model, const mjModel* mjModel, const mjData* mjData)
	: m_Prototype(std::move(prototype)), m_Model(model)
{
	VN_CORE_VERIFY(m_Prototype, "A motion graph needs its prototype");
	VN_CORE_VERIFY(mjModel && mjData, "A motion graph needs a compiled model and its data");
	m_Inputs = m_Prototype->GetInputs();
	m_InitialJointStates = ReferencePose(mjModel);
	m_JointStates = m_InitialJointStates;
}

void MotionGraph::Init(const Ref<MotionGraph>&)
{
	m_Time = 0.0f;
	m_JointStates = m_InitialJointStates;
	m_Events.Clear();
}

Value* MotionGraph::TryGetInput(uint32_t id)
{
	auto input = m_Inputs.find(id);
	return input == m_Inputs.end() ? nullptr : &input->second;
}

bool MotionGraph::HasInputEvent(uint32_t id) const
{
	return std::any_of(m_InputEvents.begin(), m_InputEvents.end(), [id](const Identifier& event) { return event.GetHash() == id; });
}

bool MotionGraph::ConnectInputEvent(uint32_t id, InputEventHandler handler)
{
	if (!HasInputEvent(id))
		return false;
	m_InputEventHandlers[id].push_back(std::move(handler));
	return true;
}

bool MotionGraph::FireInputEvent(const Identifier& event)
{
	if (!HasInputEvent(event.GetHash()))
		return false;
	if (auto handlers = m_InputEventHandlers.find(event.GetHash()); handlers != m_InputEventHandlers.end())
	{
		for (const InputEventHandler& handler : handlers->second)
			handler(event);
	}
	return true;
}

void MotionGraph::SetSceneTransform(const glm::vec3& translation, const glm::quat& axisRotation)
{
	m_SceneTranslation = translation;
	m_AxisRotation = axisRotation;
}

void MotionGraph::Process(float seconds)
{
	m_Time += seconds;
}

} // namespace Vorna::MotionGraph
