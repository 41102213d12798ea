#pragma once

#include "Vorna/Core/Delegate.h"
#include "Vorna/Core/Flags.h"
#include "Vorna/Serialization/TypeDescription.h"
#include "Vorna/Utilities/StringUtils.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Reflected property edits: a hand-written property set per editable type says how each member is
// shown (label, tooltip, range, drag speed and, where the stored unit differs from the shown one, a
// pair of conversions); PropertyEditGroup::CreateFrom binds the set's descriptors to an object's
// members of the same names, walking the type's description, and makes one property-grid row per
// binding. Changes are announced through a CallbackHandler. Main thread, inside an ImGui frame.
namespace Vorna::Properties {

enum class EEditGroupOptions : uint32_t
{
	None = 0,
	NoHeader = 1 << 0, // the rows without the collapsible header
};

enum class EEditOptions : uint32_t
{
	None = 0,
	MultiEdit = 1 << 0, // several objects at once: rows ask SameValue and show mixed values
};

// --- Descriptor kinds ------------------------------------------------------------------------

namespace traits {

template<typename T>
T ValueGet(T* value)
{
	return *value;
}

template<typename T>
void ValueSet(T* value, T shown)
{
	*value = shown;
}

namespace EditCond {
inline bool EditCondition()
{
	return true;
}
} // namespace EditCond

} // namespace traits

// A check box (bool), a text field (std::string). EditCondition is carried, not consulted.
template<typename T>
struct Property
{
	using ValueType = T;

	T* Value = nullptr;
	std::function<T(T*)> Getter = traits::ValueGet<T>;
	std::function<void(T*, T)> Setter = traits::ValueSet<T>;
	std::function<bool()> EditCondition = traits::EditCond::EditCondition;
	const char* Tooltip = nullptr;
};

// A drag field within [Min, Max] (no bounds when Min is not below Max).
template<>
struct Property<float>
{
	using ValueType = float;

	float* Value = nullptr;
	float Min = 0.0f;
	float Max = 0.0f;
	float Speed = 1.0f;
	std::function<float(float*)> Getter = traits::ValueGet<float>;
	std::function<void(float*, float)> Setter = traits::ValueSet<float>;
	std::function<bool()> EditCondition = traits::EditCond::EditCondition;
	const char* Tooltip = nullptr;
};

// Stored in radians, shown and edited in degrees within [Min, Max] degrees.
template<typename T>
struct PropDisplayDegrees;

template<>
struct PropDisplayDegrees<float>
{
	using ValueType = float;

	const char* Tooltip = nullptr;
	const char* Label = nullptr; // the edit's name when null
	float* Value = nullptr;
	float Min = 0.0f;
	float Max = 0.0f;
	float Speed = 1.0f;
	std::function<float(float*)> Getter;       // stored to shown
	std::function<void(float*, float)> Setter; // shown to stored
};

// A linear gain within [Min, Max]; no conversion.
template<typename T>
struct PropGain;

template<>
struct PropGain<float>
{
	using ValueType = float;

	const char* Tooltip = nullptr;
	const char* Label = nullptr; // the edit's name when null
	float* Value = nullptr;
	float Min = 0.0f;
	float Max = 1.0f;
	float Speed = 0.01f;
};

// Radians to degrees and back, as the degree rows convert.
float ConvertRadiansToDegrees(float* radians);
void ConvertDegreesToRadians(float* radians, float degrees);

// --- Callbacks -------------------------------------------------------------------------------

// ValueChanged: every bound callable, in binding order, with the address of the member that
// changed. SameValue: whether every edited object holds the value of the member at the address;
// unbound means no. Copies share the bound lambdas.
struct CallbackHandler
{
	MulticastDelegate<void(void*)> ValueChanged;
	Delegate<bool(void*)> SameValue;
};

// --- Edits -----------------------------------------------------------------------------------

class PropertyEditBase
{
public:
	virtual ~PropertyEditBase() = default;

	// Draws the row(s); true when a value changed this frame.
	virtual bool DisplayEdit(Flags<EEditOptions> editOptions) = 0;
	virtual void SetCallbackHandler(CallbackHandler& handler) = 0;
};

namespace Detail {

// One drawn row over a temporary in shown units; true when the user changed it.
bool DrawRow(const char* label, const char* tooltip, bool& shown);
bool DrawRow(const char* label, const char* tooltip, std::string& shown);
bool DrawRow(const char* label, const char* tooltip, float& shown, float speed, float min, float max);

// Pushes the mixed-value item flag for a multi-edit: set unless SameValue says every object agrees.
void PushMixedValue(const CallbackHandler& handler, void* member);
void PopMixedValue();

// Records the bound member's change on the editor's undo stack, in stored units: a check box's as
// one entry per click, a drag's or text field's once per activation.
void RecordUndo(bool& member, const bool& before);
void RecordUndo(float& member, const float& before);
void RecordUndo(std::string& member, const std::string& before);

} // namespace Detail

// The row of one bound descriptor.
template<typename P>
class PropertyEdit : public PropertyEditBase
{
public:
	using ValueType = typename P::ValueType;

	PropertyEdit(std::string name, P* property) : m_Name(std::move(name)), m_Property(property) {}

	bool DisplayEdit(Flags<EEditOptions> editOptions) override
	{
		ValueType* value = m_Property->Value;
		if (!value)
			return false;
		ValueType shown = GetShown(value);
		const char* label = GetLabel();
		const bool multiEdit = editOptions.Has(EEditOptions::MultiEdit);
		if (multiEdit)
			Detail::PushMixedValue(m_Handler, value);
		bool changed = false;
		if constexpr (IsRanged)
			changed = Detail::DrawRow(label, m_Property->Tooltip, shown, m_Property->Speed, m_Property->Min, m_Property->Max);
		else
			changed = Detail::DrawRow(label, m_Property->Tooltip, shown);
		if (changed)
		{
			if constexpr (IsRanged)
			{
				if (m_Property->Min < m_Property->Max)
					shown = std::clamp(shown, m_Property->Min, m_Property->Max);
			}
			const ValueType before = *value;
			SetStored(value, shown);
			if (*value != before)
				Detail::RecordUndo(*value, before);
			m_Handler.ValueChanged.Invoke(value);
		}
		if (multiEdit)
			Detail::PopMixedValue();
		return changed;
	}

	void SetCallbackHandler(CallbackHandler& handler) override { m_Handler = handler; }

	const std::string& GetName() const { return m_Name; }
	P* GetProperty() const { return m_Property; }

private:
	static constexpr bool IsRanged = requires(P p) { p.Min; };

	ValueType GetShown(ValueType* value) const
	{
		if constexpr (requires(P p) { p.Getter; })
			return m_Property->Getter(value);
		else
			return *value;
	}

	void SetStored(ValueType* value, ValueType shown) const
	{
		if constexpr (requires(P p) { p.Setter; })
			m_Property->Setter(value, shown);
		else
			*value = shown;
	}

	const char* GetLabel() const
	{
		if constexpr (requires(P p) { p.Label; })
		{
			if (m_Property->Label)
				return m_Property->Label;
		}
		return m_Name.c_str();
	}

	std::string m_Name;
	P* m_Property = nullptr; // inside the group's property set; not owned
	CallbackHandler m_Handler;
};

// --- Property sets ---------------------------------------------------------------------------

// One descriptor of a property set: the member name it binds to, the kind of value it edits, and
// how to bind it inside a set object and make its row.
struct PropertySetMember
{
	std::string_view Name;
	Type::MemberKind ValueKind = Type::MemberKind::Float;
	std::shared_ptr<PropertyEditBase> (*Bind)(void* set, void* member, std::string editName) = nullptr;
};

struct PropertySetDescription
{
	std::string_view Name;
	std::span<const PropertySetMember> Members;
};

namespace Detail {

template<auto Pointer>
std::shared_ptr<PropertyEditBase> BindSetMember(void* set, void* member, std::string editName)
{
	using Set = typename Type::Detail::MemberPointer<Pointer>::Class;
	using P = typename Type::Detail::MemberPointer<Pointer>::Type;
	P& descriptor = static_cast<Set*>(set)->*Pointer;
	descriptor.Value = static_cast<typename P::ValueType*>(member);
	return std::make_shared<PropertyEdit<P>>(std::move(editName), &descriptor);
}

} // namespace Detail

// The description of a set's descriptor member; it binds to the object's bool or float member of
// the same name.
template<auto Pointer>
constexpr PropertySetMember MakeSetMember(std::string_view name)
{
	using V = typename Type::Detail::MemberPointer<Pointer>::Type::ValueType;
	static_assert(std::is_same_v<V, float> || std::is_same_v<V, bool>, "set members bind to float or bool members");
	return PropertySetMember{ name, std::is_same_v<V, bool> ? Type::MemberKind::Bool : Type::MemberKind::Float, &Detail::BindSetMember<Pointer> };
}

// The property set of T: specialised per editable type, with the descriptors as members (named as
// T's members, holding their initial values) and `static const PropertySetDescription& GetDescription()`.
template<typename T>
struct GenericPropertySet;

// What keeps a set from binding fully to its type: a descriptor whose name no member of the type
// has, or whose value kind differs from the same-named member's. One line each; empty when every
// descriptor binds.
std::vector<std::string> FindBindingProblems(const Type::Description& type, const PropertySetDescription& set);

// Every property set of the program with the description of the type it binds to, for checks that
// walk them all (ImGuiExPropertySets.cpp lists them).
struct PropertySetBinding
{
	const Type::Description* TypeDescription = nullptr;
	const PropertySetDescription* SetDescription = nullptr;
};
std::span<const PropertySetBinding> GetAllPropertySets();

// --- Group -----------------------------------------------------------------------------------

class PropertyEditGroup : public PropertyEditBase
{
public:
	explicit PropertyEditGroup(std::string_view name);
	// Destroys the rows, then the property set the group owns.
	~PropertyEditGroup() override;

	PropertyEditGroup(const PropertyEditGroup&) = delete;
	PropertyEditGroup& operator=(const PropertyEditGroup&) = delete;

	// A new group named after T, owning a fresh GenericPropertySet<T> whose descriptors are bound
	// to `object`'s members of the same names, one row each, in T's member order. A member without
	// a same-named descriptor of its kind gets no row. `object` must outlive the group.
	template<typename T>
	static std::unique_ptr<PropertyEditGroup> CreateFrom(T& object)
	{
		using Set = GenericPropertySet<T>;
		const Type::Description& type = T::GetTypeDescription();
		auto group = std::make_unique<PropertyEditGroup>(Utils::CreateUserFriendlyTypeName(type.Name));
		group->m_Data = new Set();
		group->m_DataDeleter = [](void*& data) {
			delete static_cast<Set*>(data);
			data = nullptr;
		};
		group->BindMembers(type, &object, Set::GetDescription());
		return group;
	}

	// The rows inside a property grid, under a header open by default unless GroupOptions has
	// NoHeader; a closed header draws nothing and returns false. True when any row changed.
	bool DisplayEdit(Flags<EEditOptions> editOptions) override;
	// Keeps the group options (until changed) and draws.
	bool DisplayGroupEdit(Flags<EEditGroupOptions> groupOptions, Flags<EEditOptions> editOptions);

	// The group's handler becomes a copy of `handler` and is passed to every row.
	void SetCallbackHandler(CallbackHandler& handler) override;
	// Appends `handler`'s ValueChanged callables after the group's own, takes its SameValue, and
	// passes the group's handler to every row. Callables bound to the group's handler later reach
	// the rows only through the next of these two calls.
	void AddCallbackHandler(CallbackHandler& handler);

	void AddEdit(std::shared_ptr<PropertyEditBase> edit) { m_Edits.push_back(std::move(edit)); }

	CallbackHandler& GetCallbackHandler() { return m_Handler; }
	const std::string& GetName() const { return m_Name; }
	const std::vector<std::shared_ptr<PropertyEditBase>>& GetEdits() const { return m_Edits; }
	Flags<EEditGroupOptions> GetGroupOptions() const { return m_GroupOptions; }

private:
	void BindMembers(const Type::Description& type, void* object, const PropertySetDescription& set);

	std::string m_Name;
	std::vector<std::shared_ptr<PropertyEditBase>> m_Edits;
	Flags<EEditGroupOptions> m_GroupOptions;
	CallbackHandler m_Handler;
	void* m_Data = nullptr;
	std::function<void(void*&)> m_DataDeleter;
};

// The component inspector's handler for several selected objects of one described type (the
// first is the one the group is bound to): ValueChanged copies the changed member of the first
// object to the same member of every other; SameValue answers whether every object holds the
// first's value of that member. The objects must outlive the handler's use.
CallbackHandler MakeSelectionCallbackHandler(const Type::Description& type, std::vector<void*> objects);

} // namespace Vorna::Properties
