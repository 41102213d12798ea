#pragma once

#include "Vorna/Script/ScriptStorage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tessel {
class Type;
}

namespace Vorna {

// How the editor shows one script field and the value a new script object gives it.
struct FieldMetadata
{
	std::string Name;
	DataType Type = DataType::Int;
	Tessel::Type* ManagedType = nullptr;   // the field's own type (the array type for an array)
	std::vector<std::byte> DefaultValue;   // empty when the class cannot be made or the type has none
	int32_t Order = -1;                    // declaration index, base-class fields first
	std::optional<int32_t> DisplayPriority;
	std::string DisplayName;
	std::optional<std::string> Tooltip;
	std::optional<std::string> Units;
	std::optional<std::string> Header;
	std::optional<std::string> Group;
	bool GroupDefaultOpen = true;
	bool Divider = false;
	float SpaceHeight = 0.0f;
	std::optional<std::pair<float, float>> ClampRange;
	bool IsSlider = false;
	bool ReadOnly = false;
	bool HideFromEditor = false;
	std::optional<std::string> EditConditionField;
	bool EditConditionInvert = false;
	std::optional<uint32_t> EditConditionFieldID;
	std::optional<std::string> HideConditionField;
	bool HideConditionInvert = false;
	std::optional<uint32_t> HideConditionFieldID;
	std::vector<std::string> DropdownLabels;
	std::vector<std::string> BitmaskLabels;
	bool NoClear = false;
	std::vector<std::string> AllowedAssetTypes;
	bool ColorPreview = false;
	bool ColorHDR = false;
	bool ColorAlpha = true;
	int32_t MultilineRows = 0;
	std::optional<std::string> ToggleOnLabel;
	std::optional<std::string> ToggleOffLabel;
	bool IsArray = false;
};

// A script method the editor offers as a button.
struct MethodMetadata
{
	std::string Name;
	std::string DisplayName;
	std::optional<std::string> Tooltip;
	int32_t Order = 0;
	std::optional<int32_t> DisplayPriority;
	std::optional<std::string> Header;
	std::optional<std::string> Group;
	bool RuntimeOnly = false;
};

// What the editor and the scene files know of one script class.
struct ScriptMetadata
{
	std::string FullName;
	std::unordered_map<uint32_t, FieldMetadata> Fields; // by field id
	std::vector<MethodMetadata> Methods;               // buttons, in method order
	uint64_t SourceAsset = 0;                           // asset handle of the C# source; 0 when unknown
	bool HasDefaultConstructor = false;                 // objects can be made without arguments
};

// The id of a class ("Namespace.Class") or of a field ("Namespace.Class.Field"): the same name hash
// scene files and managed code use, so ids survive rebuilds.
uint32_t ScriptNameHash(std::string_view name);
uint32_t ScriptFieldID(std::string_view classFullName, std::string_view fieldName);

// The ids of the class's fields in declaration order; fields of equal order (ones the metadata
// could not place) by id, so the order is the same in every run.
std::vector<uint32_t> FieldIDsInDeclarationOrder(const ScriptMetadata& metadata);

// The full name of the managed type a value type maps to ("System.Int32", "Vorna.Vector3"); empty
// for a value outside the enumeration.
std::string_view GetManagedTypeName(DataType type);

// The value type of a managed type's full name; nullopt for types a script field cannot have.
std::optional<DataType> FindDataType(std::string_view managedTypeName);

// Pieces of a '|'-joined text, empty pieces dropped.
std::vector<std::string> SplitJoinedLabels(std::string_view joined);

// Reads a script class (a subclass of Vorna.Entity): its script fields with their editor attributes
// and default values, their conditions, and its buttons. A class that cannot be made without
// arguments gets no default values and one warning. Main thread, inside the runtime.
ScriptMetadata BuildScriptMetadata(Tessel::Type& scriptClass);

} // namespace Vorna
