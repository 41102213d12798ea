#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"
#include "Vorna/Script/ScriptGlue/PhysicsQueryRecords.h"

// The Physics internal calls of managed scripts: queries and whole-world changes of the current
// scene's physics worlds. A call that needs a world the scene does not have (it is not running)
// answers no hit, zero gravity or does nothing, and reports it once. Main thread.
namespace Vorna::InternalCalls {

// The closest hit along the ray whose entity has any of the required types; false with the hit
// cleared when none, false with the hit untouched in an editor scene.
bool Physics_CastRay(const RaycastData* raycastData, SceneQueryHitInterop* outHit);
// The first hit of the swept shape whose entity has every required type. A shape object that is
// empty, no Vorna.Shape or of another kind than box, sphere or capsule: false, hit untouched.
bool Physics_CastShape(const ShapeQueryData* shapeQueryData, SceneQueryHitInterop* outHit);
// Every hit segment of the Box2D world, in Box2D's order; the block belongs to the caller.
Tessel::Array<Raycast2DHitInterop> Physics_Raycast2D(const RaycastData2D* raycastData2D);
// The number of bodies the placed shape touches, written into `outHits`: an array too small for
// them gets a new block (the caller frees the one it passed) and a larger one keeps its length.
// 0, array untouched, when any hit lacks a required type or for a bad shape object.
int32_t Physics_OverlapShape(const ShapeQueryData* shapeQueryData, Tessel::Array<SceneQueryHitInterop>* outHits);
void Physics_GetGravity(glm::vec3* outGravity);
// Non-finite values are refused.
void Physics_SetGravity(const glm::vec3* gravity);
void Physics_AddRadialImpulse(const glm::vec3* origin, float radius, float strength, int32_t falloff, uint32_t velocityChange);

} // namespace Vorna::InternalCalls
