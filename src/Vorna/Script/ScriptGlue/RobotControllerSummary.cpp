#include "Vorna/Script/ScriptGlue/RobotControllerSummary.h"

#include "Vorna/Animation/MotionGraph/MotionGraph.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Policy/PolicyApplier.h"
#include "Vorna/Policy/PolicyRuntime.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"

#include <fmt/format.h>
#include <simdjson.h>

#include <ostream>
#include <sstream>
#include <vector>

namespace Vorna::InternalCalls {

namespace {

// The length a UTF-8 lead byte announces; 1 for a byte that cannot lead.
size_t AnnouncedLength(unsigned char lead)
{
	if (lead >= 0xF0)
		return 4;
	if (lead >= 0xE0)
		return 3;
	if (lead >= 0xC0)
		return 2;
	return 1;
}

void WriteBool(std::ostream& out, bool value) { out << (value ? "true" : "false"); }

void WriteStringArray(std::ostream& out, const std::vector<std::string>& texts)
{
	out << '[';
	for (size_t i = 0; i < texts.size(); ++i)
	{
		if (i > 0)
			out << ',';
		JsonAppendEscaped(out, texts[i]);
	}
	out << ']';
}

} // namespace

Policy::PolicyRuntime* FindSlotRuntime(Entity entity, uint32_t slotId)
{
	if (!entity.HasComponent<MujocoSceneComponent>())
		return nullptr;
	const Ref<MujocoSceneInstance>& instance = entity.GetComponent<MujocoSceneComponent>().Instance;
	Policy::PolicyApplier* applier = instance ? instance->GetPolicyApplier() : nullptr;
	return applier ? applier->GetSlotRuntime(entity.GetUUID(), slotId) : nullptr;
}

void JsonAppendEscaped(std::ostream& out, std::string_view text)
{
	out << '"';
	for (size_t at = 0; at < text.size();)
	{
		const unsigned char c = static_cast<unsigned char>(text[at]);
		if (c >= 0x80)
		{
			const size_t length = AnnouncedLength(c);
			if (length > 1 && at + length <= text.size() && simdjson::validate_utf8(text.data() + at, length))
				out << text.substr(at, length);
			else
			{
				out << "\\ufffd";
				at += 1;
				continue;
			}
			at += length;
			continue;
		}
		switch (c)
		{
			case '\b': out << "\\b"; break;
			case '\t': out << "\\t"; break;
			case '\n': out << "\\n"; break;
			case '\f': out << "\\f"; break;
			case '\r': out << "\\r"; break;
			case '"': out << "\\\""; break;
			case '\\': out << "\\\\"; break;
			default:
				if (c < 0x20)
					out << fmt::format("\\u{:04x}", c);
				else
					out << char(c);
				break;
		}
		++at;
	}
	out << '"';
}

std::string BuildPolicySlotsSummary(Entity entity)
{
	const RobotControllerComponent& controller = entity.GetComponent<RobotControllerComponent>();
	std::ostringstream out;
	out << "{\"motionGraphActive\":";
	WriteBool(out, controller.MotionGraphInstance && controller.MotionGraphInstance->IsActive());
	out << ",\"slots\":[";
	for (size_t i = 0; i < controller.Policies.size(); ++i)
	{
		const PolicySlot& slot = controller.Policies[i];
		const Policy::PolicyRuntime* runtime = FindSlotRuntime(entity, slot.Id);
		if (i > 0)
			out << ',';
		out << "{\"id\":" << slot.Id << ",\"name\":";
		JsonAppendEscaped(out, slot.Name);
		out << ",\"descriptorPath\":";
		JsonAppendEscaped(out, slot.DescriptorPath);
		out << ",\"active\":";
		WriteBool(out, slot.Active);
		out << ",\"priority\":" << slot.Priority << ",\"clampObs\":";
		WriteBool(out, slot.ClampObservationForUnclaimedJoints);
		out << ",\"drivenJoints\":";
		WriteStringArray(out, slot.DrivenJoints);
		out << ",\"ready\":";
		WriteBool(out, runtime && runtime->IsLoaded());
		out << ",\"activePolicyId\":";
		JsonAppendEscaped(out, runtime ? runtime->GetLoadedPolicyId() : std::string());
		out << ",\"commandIdMap\":[";
		if (runtime)
		{
			const std::vector<std::string>& commands = runtime->GetCommandNames();
			for (size_t k = 0; k < commands.size(); ++k)
			{
				if (k > 0)
					out << ',';
				out << "{\"id\":" << (k + 1) << ",\"name\":";
				JsonAppendEscaped(out, commands[k]);
				out << ",\"type\":\"float\"}";
			}
		}
		out << "],\"policyJointNames\":";
		WriteStringArray(out, runtime ? runtime->GetDescriptor().ActuatedJoints : std::vector<std::string>());
		out << '}';
	}
	out << "]}";
	return out.str();
}

} // namespace Vorna::InternalCalls
