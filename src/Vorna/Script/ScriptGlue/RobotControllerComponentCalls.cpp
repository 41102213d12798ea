#include "Vorna/Script/ScriptGlue/RobotControllerComponentCalls.h"

#include "Vorna/Animation/MotionGraph/MotionGraph.h"
#include "Vorna/Core/Identifier.h"
#include "Vorna/Core/Value.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Policy/PolicyRuntime.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Script/ScriptGlue/RobotControllerSummary.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vorna::InternalCalls {

namespace {

using InternalCallsHelpers::ResolveComponent;
using Policy::PolicyRuntime;

// The value kinds of the motion graph's inputs that scripts read and write.
enum class InputKind
{
	Bool,
	Int,
	Float,
	Vector3
};

const char* KindName(InputKind kind)
{
	switch (kind)
	{
		case InputKind::Bool: return "boolean";
		case InputKind::Int: return "integer";
		case InputKind::Float: return "float";
		case InputKind::Vector3: return "Vector3";
	}
	return "";
}

bool IsVector3(const Value& value)
{
	if (!value.IsObject() || value.GetObjectClassName() != "vec<3,float,0>" || value.Size() < 3)
		return false;
	for (uint32_t i = 0; i < 3; ++i)
	{
		if (!value.GetObjectMemberAt(i).Value.IsFloat32())
			return false;
	}
	return true;
}

bool HasKind(const Value& value, InputKind kind)
{
	switch (kind)
	{
		case InputKind::Bool: return value.IsBool();
		case InputKind::Int: return value.IsInt32();
		case InputKind::Float: return value.IsFloat32();
		case InputKind::Vector3: return IsVector3(value);
	}
	return false;
}

// The input of the entity's live graph with that id and kind, or null: silently without a graph,
// with the call's message for a missing input or one of another kind. `method` is the call's
// managed name ("GetInputBool").
Value* FindInput(const char* call, const char* method, uint64_t entityID, uint32_t inputID, InputKind kind)
{
	RobotControllerComponent* controller = ResolveComponent<RobotControllerComponent>(call, entityID);
	if (!controller || !controller->MotionGraphInstance)
		return nullptr;
	Value* input = controller->MotionGraphInstance->TryGetInput(inputID);
	if (!input)
	{
		EditorAppLog::Error("RobotControllerComponent.{}() - input with id {} does not exist!", method, inputID);
		return nullptr;
	}
	if (!HasKind(*input, kind))
	{
		EditorAppLog::Error("RobotControllerComponent.{}() - input with id {} is not of {} type!", method, inputID, KindName(kind));
		return nullptr;
	}
	return input;
}

// The first slot with that id, or null with the call's message. `method` is the message's name
// for the call ("SetPolicyActive").
PolicySlot* FindSlot(const char* call, const char* method, uint64_t entityID, uint32_t slotID)
{
	RobotControllerComponent* controller = ResolveComponent<RobotControllerComponent>(call, entityID);
	if (!controller)
		return nullptr;
	auto slot = std::find_if(controller->Policies.begin(), controller->Policies.end(), [slotID](const PolicySlot& s) { return s.Id == slotID; });
	if (slot == controller->Policies.end())
	{
		EditorAppLog::Error("RobotController.{}() - slot id {} does not exist on entity.", method, slotID);
		return nullptr;
	}
	return &*slot;
}

// The live runtime of the slot, found through the robot's own MuJoCo instance; null when the
// entity is gone (reported) or the slot has none (silent).
PolicyRuntime* FindRuntime(const char* call, uint64_t entityID, uint32_t slotID)
{
	Entity entity = InternalCallsHelpers::ResolveEntity(call, entityID);
	return entity ? FindSlotRuntime(entity, slotID) : nullptr;
}

// The non-empty pieces of `text` between line feeds, in order; nothing is trimmed.
std::vector<std::string> SplitJointNames(std::string_view text)
{
	std::vector<std::string> names;
	size_t start = 0;
	while (start <= text.size())
	{
		size_t end = text.find('\n', start);
		if (end == std::string_view::npos)
			end = text.size();
		if (end > start)
			names.emplace_back(text.substr(start, end - start));
		start = end + 1;
	}
	return names;
}

} // namespace

uint32_t RobotControllerComponent_GetInputBool(uint64_t entityID, uint32_t inputID)
{
	const Value* input = FindInput("RobotControllerComponent_GetInputBool", "GetInputBool", entityID, inputID, InputKind::Bool);
	return input && input->GetBool() ? 1u : 0u;
}

void RobotControllerComponent_SetInputBool(uint64_t entityID, uint32_t inputID, uint32_t value)
{
	if (Value* input = FindInput("RobotControllerComponent_SetInputBool", "SetInputBool", entityID, inputID, InputKind::Bool))
		*input = Value(value != 0);
}

int32_t RobotControllerComponent_GetInputInt(uint64_t entityID, uint32_t inputID)
{
	const Value* input = FindInput("RobotControllerComponent_GetInputInt", "GetInputInt", entityID, inputID, InputKind::Int);
	return input ? input->GetInt32() : 0;
}

void RobotControllerComponent_SetInputInt(uint64_t entityID, uint32_t inputID, int32_t value)
{
	if (Value* input = FindInput("RobotControllerComponent_SetInputInt", "SetInputInt", entityID, inputID, InputKind::Int))
		*input = Value(value);
}

float RobotControllerComponent_GetInputFloat(uint64_t entityID, uint32_t inputID)
{
	const Value* input = FindInput("RobotControllerComponent_GetInputFloat", "GetInputFloat", entityID, inputID, InputKind::Float);
	return input ? input->GetFloat32() : 0.0f;
}

void RobotControllerComponent_SetInputFloat(uint64_t entityID, uint32_t inputID, float value)
{
	if (Value* input = FindInput("RobotControllerComponent_SetInputFloat", "SetInputFloat", entityID, inputID, InputKind::Float))
		*input = Value(value);
}

void RobotControllerComponent_GetInputVector3(uint64_t entityID, uint32_t inputID, glm::vec3* outValue)
{
	const Value* input = FindInput("RobotControllerComponent_GetInputVector3", "GetInputVector3", entityID, inputID, InputKind::Vector3);
	if (!input || !outValue)
		return;
	for (uint32_t i = 0; i < 3; ++i)
		(*outValue)[int(i)] = input->GetObjectMemberAt(i).Value.GetFloat32();
}

void RobotControllerComponent_SetInputVector3(uint64_t entityID, uint32_t inputID, const glm::vec3* value)
{
	Value* input = FindInput("RobotControllerComponent_SetInputVector3", "SetInputVector3", entityID, inputID, InputKind::Vector3);
	if (!input || !value)
		return;
	const glm::vec3 vector = *value;
	for (uint32_t i = 0; i < 3; ++i)
	{
		const std::string name = input->GetObjectMemberAt(i).Name;
		input->SetMember(name, Value(vector[int(i)]));
	}
}

void RobotControllerComponent_SetInputTrigger(uint64_t entityID, uint32_t inputID)
{
	RobotControllerComponent* controller = ResolveComponent<RobotControllerComponent>("RobotControllerComponent_SetInputTrigger", entityID);
	if (!controller || !controller->MotionGraphInstance)
		return;
	if (!controller->MotionGraphInstance->FireInputEvent(Identifier::FromHash(inputID)))
		EditorAppLog::Error("RobotControllerComponent.SetInputTrigger() - input with id {} does not exist!", inputID);
}

void RobotControllerComponent_SetMotionGraphActive(uint64_t entityID, uint32_t active)
{
	RobotControllerComponent* controller = ResolveComponent<RobotControllerComponent>("RobotControllerComponent_SetMotionGraphActive", entityID);
	if (controller && controller->MotionGraphInstance)
		controller->MotionGraphInstance->SetActive(active != 0);
}

uint32_t RobotControllerComponent_IsMotionGraphActive(uint64_t entityID)
{
	const RobotControllerComponent* controller = ResolveComponent<RobotControllerComponent>("RobotControllerComponent_IsMotionGraphActive", entityID);
	return controller && controller->MotionGraphInstance && controller->MotionGraphInstance->IsActive() ? 1u : 0u;
}

void RobotControllerComponent_SetPolicyActive(uint64_t entityID, uint32_t slotID, uint32_t active)
{
	if (PolicySlot* slot = FindSlot("RobotControllerComponent_SetPolicyActive", "SetPolicyActive", entityID, slotID))
		slot->Active = active != 0;
}

uint32_t RobotControllerComponent_IsPolicyActive(uint64_t entityID, uint32_t slotID)
{
	const RobotControllerComponent* controller = ResolveComponent<RobotControllerComponent>("RobotControllerComponent_IsPolicyActive", entityID);
	if (!controller)
		return 0;
	auto slot = std::find_if(controller->Policies.begin(), controller->Policies.end(), [slotID](const PolicySlot& s) { return s.Id == slotID; });
	return slot != controller->Policies.end() && slot->Active ? 1u : 0u;
}

void RobotControllerComponent_SetPolicyDrivenJoints(uint64_t entityID, uint32_t slotID, Tessel::String jointNames)
{
	if (PolicySlot* slot = FindSlot("RobotControllerComponent_SetPolicyDrivenJoints", "SetDrivenJoints", entityID, slotID))
		slot->DrivenJoints = SplitJointNames(std::string(jointNames));
}

void RobotControllerComponent_SetPolicyFloat(uint64_t entityID, uint32_t slotID, uint32_t commandID, float value)
{
	PolicyRuntime* runtime = FindRuntime("RobotControllerComponent_SetPolicyFloat", entityID, slotID);
	if (runtime && !runtime->SetCommandFloatById(commandID, value))
		EditorAppLog::Error("RobotController.SetFloat() - slot {} has no command id {} declared.", slotID, commandID);
}

void RobotControllerComponent_SetPolicyBool(uint64_t entityID, uint32_t slotID, uint32_t commandID, uint32_t value)
{
	PolicyRuntime* runtime = FindRuntime("RobotControllerComponent_SetPolicyBool", entityID, slotID);
	if (runtime && !runtime->SetCommandBoolById(commandID, value != 0))
		EditorAppLog::Error("RobotController.SetBool() - slot {} has no command id {} declared.", slotID, commandID);
}

float RobotControllerComponent_GetPolicyFloat(uint64_t entityID, uint32_t slotID, uint32_t commandID)
{
	const PolicyRuntime* runtime = FindRuntime("RobotControllerComponent_GetPolicyFloat", entityID, slotID);
	return runtime ? runtime->GetCommandFloatById(commandID, 0.0f) : 0.0f;
}

uint32_t RobotControllerComponent_GetPolicyBool(uint64_t entityID, uint32_t slotID, uint32_t commandID)
{
	const PolicyRuntime* runtime = FindRuntime("RobotControllerComponent_GetPolicyBool", entityID, slotID);
	return runtime && runtime->GetCommandBoolById(commandID, false) ? 1u : 0u;
}

void RobotControllerComponent_SetPolicyGains(uint64_t entityID, uint32_t slotID, Tessel::String jointNames, const float* gainData, int32_t gainDataLen)
{
	PolicyRuntime* runtime = FindRuntime("RobotControllerComponent_SetPolicyGains", entityID, slotID);
	if (!runtime)
	{
		EditorAppLog::Error("RobotController.SetPolicyGains() - slot {} has no live runtime (inactive, or descriptor not yet loaded).", slotID);
		return;
	}
	const std::vector<std::string> names = SplitJointNames(std::string(jointNames));
	if (!gainData || names.empty() || gainDataLen < 1)
		return;
	// Five floats a joint, and nothing read past the count managed code passed.
	const int64_t expected = 5 * int64_t(names.size());
	if (int64_t(gainDataLen) != expected)
	{
		EditorAppLog::Error("RobotController.SetPolicyGains() - jointName count {} * 5 ({}) != gainDataLen {}.", names.size(), expected, gainDataLen);
		return;
	}
	std::unordered_map<std::string, PolicyRuntime::GainOverride> overrides;
	overrides.reserve(names.size());
	for (size_t i = 0; i < names.size(); ++i)
	{
		const float* gains = gainData + 5 * i;
		overrides.try_emplace(names[i], PolicyRuntime::GainOverride { gains[0], gains[1], gains[2], gains[3], gains[4] });
	}
	runtime->SetGainOverrides(overrides);
}

void RobotControllerComponent_ClearPolicyGains(uint64_t entityID, uint32_t slotID)
{
	if (PolicyRuntime* runtime = FindRuntime("RobotControllerComponent_ClearPolicyGains", entityID, slotID))
		runtime->ClearGainOverrides();
}

Tessel::String RobotControllerComponent_GetPolicySlotsSummaryJSON(uint64_t entityID)
{
	// A summary is asked for by inspectors and clients that may hold stale ids: no error for them.
	Entity entity = InternalCallsHelpers::GetEntity(entityID);
	if (!entity || !entity.HasComponent<RobotControllerComponent>())
		return Tessel::String::New("{}");
	return Tessel::String::New(BuildPolicySlotsSummary(entity));
}

void RobotControllerComponent_SetPolicyDescriptor(uint64_t entityID, uint32_t slotID, Tessel::String path)
{
	if (PolicySlot* slot = FindSlot("RobotControllerComponent_SetPolicyDescriptor", "SetPolicyDescriptor", entityID, slotID))
		slot->DescriptorPath = std::string(path);
}

void RobotControllerComponent_SetPolicyClampObservation(uint64_t entityID, uint32_t slotID, uint32_t clamp)
{
	if (PolicySlot* slot = FindSlot("RobotControllerComponent_SetPolicyClampObservation", "SetPolicyClampObservation", entityID, slotID))
		slot->ClampObservationForUnclaimedJoints = clamp != 0;
}

void RobotControllerComponent_SetPolicyPriority(uint64_t entityID, uint32_t slotID, int32_t priority)
{
	if (PolicySlot* slot = FindSlot("RobotControllerComponent_SetPolicyPriority", "SetPolicyPriority", entityID, slotID))
		slot->Priority = priority;
}

uint32_t RobotControllerComponent_GetPolicyBasePose(uint64_t entityID, uint32_t slotID, float* outX, float* outY, float* outYaw, float* outXVn, float* outZVn, float* outYawVn)
{
	float* outputs[] = { outX, outY, outYaw, outXVn, outZVn, outYawVn };
	for (float* output : outputs)
	{
		if (output)
			*output = 0.0f;
	}
	const PolicyRuntime* runtime = FindRuntime("RobotControllerComponent_GetPolicyBasePose", entityID, slotID);
	if (!runtime || !runtime->IsLoaded())
		return 0;
	const float values[] = { runtime->GetBaseX(), runtime->GetBaseY(), runtime->GetBaseYaw(), runtime->GetBaseXVn(), runtime->GetBaseZVn(), runtime->GetBaseYawVn() };
	for (size_t i = 0; i < std::size(outputs); ++i)
	{
		if (outputs[i])
			*outputs[i] = values[i];
	}
	return 1;
}

int32_t RobotControllerComponent_GetPolicyLastAction(uint64_t entityID, uint32_t slotID, float* outValues, int32_t capacity)
{
	const PolicyRuntime* runtime = FindRuntime("RobotControllerComponent_GetPolicyLastAction", entityID, slotID);
	if (!runtime || !outValues || !runtime->IsLoaded())
		return 0;
	const std::vector<float>& action = runtime->GetLastAction();
	const int32_t count = std::min(capacity, int32_t(action.size()));
	if (count >= 1)
		std::copy_n(action.begin(), count, outValues);
	return count;
}

int32_t RobotControllerComponent_GetPolicyLastActionSize(uint64_t entityID, uint32_t slotID)
{
	const PolicyRuntime* runtime = FindRuntime("RobotControllerComponent_GetPolicyLastActionSize", entityID, slotID);
	return runtime && runtime->IsLoaded() ? int32_t(runtime->GetLastAction().size()) : 0;
}

int32_t RobotControllerComponent_SetPolicyAction(uint64_t entityID, uint32_t slotID, const float* action, int32_t length, uint32_t persistent)
{
	PolicyRuntime* runtime = FindRuntime("RobotControllerComponent_SetPolicyAction", entityID, slotID);
	if (!runtime || length <= 0 || !action || !runtime->IsLoaded())
		return 0;
	const std::vector<float> values(action, action + length);
	return runtime->SetExternalAction(values, persistent != 0) ? length : 0;
}

void RobotControllerComponent_ClearPolicyAction(uint64_t entityID, uint32_t slotID)
{
	if (PolicyRuntime* runtime = FindRuntime("RobotControllerComponent_ClearPolicyAction", entityID, slotID))
		runtime->ClearExternalAction();
}

} // namespace Vorna::InternalCalls
