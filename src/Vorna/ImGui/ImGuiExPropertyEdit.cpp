#include "Vorna/ImGui/ImGuiExPropertyEdit.h"

#include "Vorna/ImGui/ImGuiEx.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/ImGui/ImGuiExUndo.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>

#include <fmt/format.h>

namespace Vorna::Properties {

namespace {

constexpr float RadiansToDegrees = 57.29578f;
constexpr float DegreesToRadians = 0.017453292f;

const char* KindName(Type::MemberKind kind)
{
	switch (kind)
	{
		case Type::MemberKind::Float: return "float";
		case Type::MemberKind::Bool: return "bool";
		case Type::MemberKind::Enum32: return "enumeration";
	}
	return "unknown";
}

const Type::Member* FindMember(const Type::Description& type, std::string_view name)
{
	for (const Type::Member& member : type.Members)
		if (member.Name == name)
			return &member;
	return nullptr;
}

// Values compared as their type compares them (0.0 equals -0.0).
bool SameMemberValue(Type::MemberKind kind, const void* a, const void* b)
{
	switch (kind)
	{
		case Type::MemberKind::Float: return *static_cast<const float*>(a) == *static_cast<const float*>(b);
		case Type::MemberKind::Bool: return *static_cast<const bool*>(a) == *static_cast<const bool*>(b);
		case Type::MemberKind::Enum32: return *static_cast<const int32_t*>(a) == *static_cast<const int32_t*>(b);
	}
	return false;
}

} // namespace

float ConvertRadiansToDegrees(float* radians)
{
	return *radians * RadiansToDegrees;
}

void ConvertDegreesToRadians(float* radians, float degrees)
{
	*radians = degrees * DegreesToRadians;
}

namespace Detail {

bool DrawRow(const char* label, const char* tooltip, bool& shown)
{
	return ImGuiEx::Property(label, shown, tooltip, false);
}

bool DrawRow(const char* label, const char* tooltip, std::string& shown)
{
	return ImGuiEx::Property(label, shown, tooltip, false);
}

bool DrawRow(const char* label, const char* tooltip, float& shown, float speed, float min, float max)
{
	return ImGuiEx::Property(label, shown, speed, min, max, tooltip, false);
}

void PushMixedValue(const CallbackHandler& handler, void* member)
{
	const bool same = handler.SameValue.IsBound() && handler.SameValue.Invoke(member);
	ImGui::PushItemFlag(ImGuiItemFlags_MixedValue, !same);
}

void PopMixedValue()
{
	ImGui::PopItemFlag();
}

void RecordUndo(bool& member, const bool& before)
{
	ImGuiEx::RecordDiscreteEdit(member, before);
}

void RecordUndo(float& member, const float& before)
{
	ImGuiEx::RecordActivationEdit(member, before);
}

void RecordUndo(std::string& member, const std::string& before)
{
	ImGuiEx::RecordActivationEdit(member, before);
}

} // namespace Detail

std::vector<std::string> FindBindingProblems(const Type::Description& type, const PropertySetDescription& set)
{
	std::vector<std::string> problems;
	for (const PropertySetMember& descriptor : set.Members)
	{
		const Type::Member* member = FindMember(type, descriptor.Name);
		if (!member)
			problems.push_back(fmt::format("{}::{} names no member of {}", set.Name, descriptor.Name, type.Name));
		else if (member->Kind != descriptor.ValueKind)
			problems.push_back(fmt::format("{}::{} edits a {} but {}::{} is a {}", set.Name, descriptor.Name, KindName(descriptor.ValueKind),
				type.Name, member->Name, KindName(member->Kind)));
	}
	return problems;
}

PropertyEditGroup::PropertyEditGroup(std::string_view name) : m_Name(name)
{
}

PropertyEditGroup::~PropertyEditGroup()
{
	m_Edits.clear();
	if (m_Data && m_DataDeleter)
		m_DataDeleter(m_Data);
}

void PropertyEditGroup::BindMembers(const Type::Description& type, void* object, const PropertySetDescription& set)
{
	for (const Type::Member& member : type.Members)
	{
		for (const PropertySetMember& descriptor : set.Members)
		{
			if (descriptor.ValueKind != member.Kind || descriptor.Name != member.Name)
				continue;
			m_Edits.push_back(descriptor.Bind(m_Data, member.Access(object), Utils::CreateUserFriendlyTypeName(member.Name)));
			break;
		}
	}
}

bool PropertyEditGroup::DisplayEdit(Flags<EEditOptions> editOptions)
{
	const bool header = !m_GroupOptions.Has(EEditGroupOptions::NoHeader);
	if (header && !ImGuiEx::PropertyGridHeader(m_Name, true))
		return false;
	ImGuiEx::BeginPropertyGrid(2, nullptr, 0.5f);
	bool changed = false;
	for (const std::shared_ptr<PropertyEditBase>& edit : m_Edits)
		changed |= edit->DisplayEdit(editOptions);
	ImGuiEx::EndPropertyGrid();
	if (header)
		ImGuiEx::EndTreeNode();
	return changed;
}

bool PropertyEditGroup::DisplayGroupEdit(Flags<EEditGroupOptions> groupOptions, Flags<EEditOptions> editOptions)
{
	m_GroupOptions = groupOptions;
	return DisplayEdit(editOptions);
}

void PropertyEditGroup::SetCallbackHandler(CallbackHandler& handler)
{
	m_Handler = handler;
	for (const std::shared_ptr<PropertyEditBase>& edit : m_Edits)
		edit->SetCallbackHandler(m_Handler);
}

void PropertyEditGroup::AddCallbackHandler(CallbackHandler& handler)
{
	m_Handler.ValueChanged.Append(handler.ValueChanged);
	m_Handler.SameValue = handler.SameValue;
	for (const std::shared_ptr<PropertyEditBase>& edit : m_Edits)
		edit->SetCallbackHandler(m_Handler);
}

CallbackHandler MakeSelectionCallbackHandler(const Type::Description& type, std::vector<void*> objects)
{
	auto shared = std::make_shared<std::vector<void*>>(std::move(objects));
	// The member of the first object at `address`; null when none is.
	auto locate = [description = &type, shared](void* address) -> const Type::Member* {
		if (shared->empty())
			return nullptr;
		for (const Type::Member& member : description->Members)
			if (member.Access(shared->front()) == address)
				return &member;
		return nullptr;
	};

	CallbackHandler handler;
	handler.ValueChanged.BindLambda([shared, locate](void* address) {
		if (const Type::Member* member = locate(address))
			for (size_t i = 1; i < shared->size(); ++i)
				std::memcpy(member->Access((*shared)[i]), address, Type::GetMemberSize(member->Kind));
	});
	handler.SameValue.BindLambda([shared, locate](void* address) {
		const Type::Member* member = locate(address);
		if (!member)
			return false;
		for (size_t i = 1; i < shared->size(); ++i)
			if (!SameMemberValue(member->Kind, member->Access((*shared)[i]), address))
				return false;
		return true;
	});
	return handler;
}

} // namespace Vorna::Properties
