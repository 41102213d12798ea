#pragma once

#include "AgentBridge/Tools/Field.h"
#include "AgentBridge/Tools/ToolArgs.h"

#include <string>
#include <tuple>
#include <vector>

// The typed argument records that only the tool catalogue's handlers read: each is unpacked into
// plain parameters of one operation.

namespace Vorna {

struct DuplicateEntityArgs
{
	std::string sourceEntityID;
	int count = 1;
	std::string namePrefix;

	static inline const auto schema = std::tuple{
		Field<&DuplicateEntityArgs::sourceEntityID>{ "sourceEntityID",
			"UUID of the fully-configured template entity to clone. From create_game_object's 'Entity UUID' result, or search_entities." },
		Field<&DuplicateEntityArgs::count>{ "count", "Number of copies to make (1-256).", {}, 1 },
		Field<&DuplicateEntityArgs::namePrefix>{ "namePrefix",
			"Optional name prefix for the copies. Defaults to the source entity's name. Each copy gets a _NN suffix when count > 1." },
	};
};

struct MakeMujocoDynamicBodyArgs
{
	std::string entityID;
	std::string shape = "box";
	bool isStatic = false;

	static inline const auto schema = std::tuple{
		Field<&MakeMujocoDynamicBodyArgs::entityID>{ "entityID", "Entity UUID to configure." },
		Field<&MakeMujocoDynamicBodyArgs::shape, 5>{ "shape",
			"Collider shape. Defaults to 'box'. Use 'mesh' to wrap an existing StaticMesh on the entity.",
			{ "box", "sphere", "capsule", "cylinder", "mesh" }, "box" },
		Field<&MakeMujocoDynamicBodyArgs::isStatic>{ "isStatic",
			"true = collider only (static body, welded to the world). false (default) = collider + free joint (dynamic, 6 DOF).", {}, false },
	};
};

struct CreateScriptArgs
{
	std::string scriptName;
	std::string namespaceName;
	std::string templateName;

	static inline const auto schema = std::tuple{
		Field<&CreateScriptArgs::scriptName>{ "scriptName", "Script class name (PascalCase, valid C# identifier)." },
		Field<&CreateScriptArgs::namespaceName>{ "namespaceName", "C# namespace. Empty defaults to the project namespace." },
		Field<&CreateScriptArgs::templateName, 4>{ "templateName",
			"Optional template stem from Resources/Templates/AgentScripts/. Empty = default Entity stub. \"PickPlaceArmDriver\" = stationary "
			"ARM robot pick-and-place / stacking / Jenga. \"HumanoidWalkDriver\" = HUMANOID/G1 locomotion only (walk to a target). "
			"\"HumanoidPickPlaceDriver\" = HUMANOID/G1 walk-up + one-arm IK grasp + lift. Re-deriving these constants has been the #1 "
			"cause of robot regressions - prefer the template.",
			{ "", "PickPlaceArmDriver", "HumanoidWalkDriver", "HumanoidPickPlaceDriver" }, "" },
	};
};

struct BatchSetArgs
{
	std::vector<BatchPropertyOp> operations;

	static inline const auto schema = std::tuple{
		Field<&BatchSetArgs::operations>{ "operations", "Per-entity property edits" },
	};
};

struct BatchDestroyArgs
{
	std::vector<std::string> entityIDs;

	static inline const auto schema = std::tuple{
		Field<&BatchDestroyArgs::entityIDs>{ "entityIDs", "Entity UUIDs to destroy" },
	};
};

} // namespace Vorna
