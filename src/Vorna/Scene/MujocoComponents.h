#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/Decomposition/DetailRegion.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Components that tie entities to MuJoCo. MuJoCo quantities keep MuJoCo's meaning: density in
// kg/m³, friction as (sliding, torsional, rolling), contact type and affinity as bit masks, condim
// as the contact dimensionality. Ids of the compiled model are -1 until a compile assigns them.
// Positions and axes are in the engine's frame (Y up) relative to the entity.
namespace Vorna {

// The root of an instantiated MuJoCo scene asset.
struct MujocoSceneComponent
{
	UUID MujocoScene = 0;                 // the MuJoCo scene asset (robot description)
	Ref<MujocoSceneInstance> Instance;    // compiled model and data; null until built, never saved
};

// Binds an entity to a body of the compiled model.
struct MujocoBodyComponent
{
	int32_t ID = 0;
};

// Binds an entity to a geom of the compiled model.
struct MujocoGeomComponent
{
	int32_t ID = 0;
	int32_t Type = 0; // MuJoCo geometry type; not saved
};

// Collider proxies: each adds a body with one geom to the compiled model at the entity's pose.

struct MujocoBoxColliderComponent
{
	float Density = 500.0f; // kg/m³
	glm::vec3 HalfExtents = { 0.0f, 0.0f, 0.0f }; // zero: taken from the entity's scale when the model is built
	glm::vec3 Friction = { 1.0f, 0.1f, 0.01f }; // sliding, torsional, rolling
	int32_t Contype = 1;
	int32_t Conaffinity = 1;
	int32_t Condim = -1;      // -1 leaves the choice to the model builder
	int32_t ProxyBodyId = -1; // set by each compile; not saved
	int32_t ProxyGeomId = -1; // set by each compile; not saved
};

struct MujocoSphereColliderComponent
{
	float Density = 500.0f; // kg/m³
	float Radius = 0.5f;
	glm::vec3 Friction = { 1.0f, 0.1f, 0.01f }; // sliding, torsional, rolling
	int32_t Contype = 1;
	int32_t Conaffinity = 1;
	int32_t Condim = -1;      // -1 leaves the choice to the model builder
	int32_t ProxyBodyId = -1; // set by each compile; not saved
	int32_t ProxyGeomId = -1; // set by each compile; not saved
};

struct MujocoCapsuleColliderComponent
{
	float Density = 500.0f; // kg/m³
	float Radius = 0.5f;
	float HalfHeight = 0.5f;
	glm::vec3 Friction = { 1.0f, 0.1f, 0.01f }; // sliding, torsional, rolling
	int32_t Contype = 1;
	int32_t Conaffinity = 1;
	int32_t Condim = -1;      // -1 leaves the choice to the model builder
	int32_t ProxyBodyId = -1; // set by each compile; not saved
	int32_t ProxyGeomId = -1; // set by each compile; not saved
};

struct MujocoCylinderColliderComponent
{
	float Density = 500.0f; // kg/m³
	float Radius = 0.5f;
	float HalfHeight = 0.5f;
	glm::vec3 Friction = { 1.0f, 0.1f, 0.01f }; // sliding, torsional, rolling
	int32_t Contype = 1;
	int32_t Conaffinity = 1;
	int32_t Condim = -1;      // -1 leaves the choice to the model builder
	int32_t ProxyBodyId = -1; // set by each compile; not saved
	int32_t ProxyGeomId = -1; // set by each compile; not saved
};

// A mesh collider: the mesh is split into convex hulls (see PhysicsDecompositionComponent).
struct MujocoMeshColliderComponent
{
	UUID StaticMesh = 0;      // the mesh that is decomposed
	UUID ConvexHullAsset = 0; // the hulls made from it
	float Density = 500.0f;   // kg/m³
	glm::vec3 Friction = { 1.0f, 0.1f, 0.01f }; // sliding, torsional, rolling
	int32_t Contype = 1;
	int32_t Conaffinity = 1;
	int32_t Condim = -1;      // -1 leaves the choice to the model builder
	int32_t ProxyBodyId = -1; // set by each compile; not saved
	int32_t ProxyGeomId = -1; // set by each compile; not saved
};

// How a mesh collider's mesh is split into convex hulls.
struct PhysicsDecompositionComponent
{
	bool ConvexBackendOverride = false; // use ConvexBackend instead of the scene's default
	Decomposition::Backend ConvexBackend = Decomposition::Backend::VHACD;
	int32_t ConvexMaxHulls = -1; // -1 lets the decomposer decide
	int32_t ConvexMaxVerticesPerHull = 256;
	float ConvexPadding = 0.001f;       // outward offset of hull vertices, scene units
	float ConvexMinOccupancy = 0.0001f; // smallest volume fraction a hull must fill to stay
	uint32_t ConvexAutoSubdivisions = 1; // N × N × N grid of separately decomposed cells; 1: no split
	std::vector<Decomposition::DetailRegion> ConvexDetailRegions;
	float ConvexThreshold = 0.05f; // CoACD concavity threshold; lower gives more, finer hulls
	uint32_t ConvexVoxelResolution = 400000;
	// One-shot requests to bake again; neither saved nor compared by prefab diffs.
	bool RebakeRequested = false;
	bool RebakeDetailRegionsRequested = false;
	// A setting changed since the hulls were baked; the next bake of all meshes bakes this one
	// again. Not saved.
	bool CacheOutOfDate = false;
};

// A joint the model builder adds to the entity's body.
struct MujocoJointComponent
{
	enum class JointType : uint8_t
	{
		Free = 0,
		Ball = 1,
		Slide = 2,
		Hinge = 3
	};

	JointType Type = JointType::Hinge;
	glm::vec3 Position = { 0.0f, 0.0f, 0.0f }; // anchor relative to the entity
	glm::vec3 Axis = { 0.0f, 1.0f, 0.0f };     // the engine's up axis
	bool Limited = false;
	float LimitMin = -3.14159f; // radians for a hinge, metres for a slide
	float LimitMax = 3.14159f;
	float Stiffness = 0.0f;
	float Damping = 1.0f;
	float Armature = 0.1f;  // rotor inertia added to the joint
	int32_t JointId = -1;   // id in the compiled model, set by each compile
};

// An equality constraint between the entity's body and another.
struct MujocoEqualityComponent
{
	enum class EqualityType : uint8_t
	{
		Connect = 0,
		Weld = 1,
		Joint = 2,
		Tendon = 3
	};

	EqualityType Type = EqualityType::Weld;
	bool Active = true;
	UUID Body2Entity = 0;                                  // the other body (connect, weld)
	glm::vec3 Anchor = { 0.0f, 0.0f, 0.0f };               // connect point
	glm::vec3 RelPosePosition = { 0.0f, 0.0f, 0.0f };      // weld relative position
	glm::quat RelPoseOrientation = { 1.0f, 0.0f, 0.0f, 0.0f }; // weld relative orientation
	float TorqueScale = 1.0f;                              // weld
	UUID Joint2Entity = 0;                                 // the other joint (joint type)
	std::array<float, 5> PolyCoef = { 0.0f, 1.0f, 0.0f, 0.0f, 0.0f }; // a0 to a4 (joint, tendon)
	std::string Tendon1Name;
	std::string Tendon2Name;
	std::array<float, 2> SolRef = { 0.02f, 1.0f };                      // time constant, damping ratio
	std::array<float, 5> SolImp = { 0.9f, 0.95f, 0.001f, 0.5f, 2.0f }; // dmin, dmax, width, midpoint, power
};

} // namespace Vorna
