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

void WriteRobotControllerSection(std::ostream& out, const RobotControllerComponent& controller);
void WriteMujocoSceneSection(std::ostream& out, const MujocoSceneComponent& scene);
void WriteMujocoBodySection(std::ostream& out, Entity entity, const MujocoBodyComponent& body);
void WriteMujocoGeomSection(std::ostream& out, Entity entity, const MujocoGeomComponent& geom);

} // namespace Vorna
