#pragma once

#include "Vorna/Core/Ref.h"

#include <iosfwd>
#include <string>

namespace Vorna {

class Entity;
class Identifier;
class MujocoSceneInstance;
class ValueView;
struct MujocoBodyComponent;
struct MujocoGeomComponent;
struct MujocoSceneComponent;
struct RobotControllerComponent;

// The sections of the entity property report that read running systems: the robot controller's
// motion graph inputs and policy slots, and the names of the compiled MuJoCo model's actuators,
// joints, bodies and geoms. Each writes its heading "- <Type>:", its two-space-indented lines and
// one empty line. They only read: nothing is compiled or stepped for them, and MuJoCo is never
// asked about an index outside the model's counts. Main thread.

// Identifier("<name>") when the motion graph name table knows the hash, else Identifier(0x<hex>).
std::string DescribeIdentifier(const Identifier& id);
// The name of the value's kind ("bool", "int", "long", "float", "double", "string", "vector",
// "array", "void"); an object gives its class name, or "object" when that is empty.
std::string DescribeChocType(const ValueView& value);
// The instance of the nearest MuJoCo scene at or above the entity that has one; a scene component
// without an instance does not stop the climb. Null at the top.
Ref<MujocoSceneInstance> FindOwningMujocoInstance(Entity entity);

// The motion graph handle and name, the exposed inputs (of the running graph, else of the compiled
// asset, else "(motion graph not loaded)") and one line per policy slot.
void WriteRobotControllerSection(std::ostream& out, const RobotControllerComponent& controller);
// The scene asset's handle and name, then the model's actuators, joints and bodies by index, or
// the model-not-instantiated line.
void WriteMujocoSceneSection(std::ostream& out, const MujocoSceneComponent& scene);
// The body index and its name in the model of the entity's owning MuJoCo scene.
void WriteMujocoBodySection(std::ostream& out, Entity entity, const MujocoBodyComponent& body);
// The geom index and type and its name in the model of the entity's owning MuJoCo scene.
void WriteMujocoGeomSection(std::ostream& out, Entity entity, const MujocoGeomComponent& geom);

} // namespace Vorna
