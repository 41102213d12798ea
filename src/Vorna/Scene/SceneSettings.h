#pragma once

#include "Vorna/Core/TimeManager.h"
#include "Vorna/Data/DataConfig.h"
#include "Vorna/Physics/Decomposition/DecompositionSettings.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace Vorna {

// Everything that belongs to a scene as a whole rather than to one entity: how its time manager
// steps, which runner, phase and priority drive each step system, MuJoCo and decomposition
// defaults, the recording configuration, the editor camera pose, visibility, shadows and bloom.
// A plain value: play copies take it by assignment, the scene file stores it field by field (the
// field names are the file's keys). Main thread.
struct SceneSettings
{
	enum class VisibilityMode : uint32_t
	{
		AlwaysHide = 0,
		HideInPlayMode = 1,
		AlwaysShow = 2
	};

	// Ties one step system to a time runner. The registration's callback stays empty here; binding
	// at play start fills its own copy.
	struct RunnerBindSettings
	{
		bool Enabled = false; // registered when play starts
		TimeManager::RunnerRegistration Registration = MakeUnboundRegistration();
	};

	struct ExternalActionGateBindSettings : RunnerBindSettings
	{
		float TimeoutSeconds = 10.0f;         // without an outside action, the watchdog closes the gate and stops the scene
		float WarningThresholdSeconds = 3.0f; // without an outside action, the capture panel warns
	};

	struct MujocoBindSettings : RunnerBindSettings
	{
		enum class MujocoPerformanceMode : uint32_t
		{
			Quality_PhaseSeparated = 0, // acquisition, control, physics and export in their own phases
			Balance_TrueSteps = 1,      // one whole MuJoCo step in the physics phase
			Performance_Substeps = 2    // one physics-phase call running Substeps whole MuJoCo steps
		};

		uint32_t Substeps = 1; // MuJoCo steps per physics step; each lasts 1 / (runner frequency × Substeps)
		MujocoPerformanceMode Mode = MujocoPerformanceMode::Performance_Substeps;
		// Stiffer gains and grippier fingers for robots built on the Piper arm's names ("gripper",
		// "joint1" to "joint8", "link7", "link8"). Off: other robots may use the same names.
		bool PiperGripperOverrides = false;
		Decomposition::SceneLevelSettings DecompositionSettings;
	};

	struct EditorCameraSettings
	{
		glm::vec3 Position = { -5.0f, 5.0f, 5.0f }; // world space
		glm::vec3 FocalPoint = { 0.0f, 0.0f, 0.0f }; // world space
		float Distance = 8.660254f;                  // from the focal point (√75)
		float Pitch = 0.7853982f;                    // radians
		float Yaw = 2.3561945f;                      // radians
	};

	struct ShadowSettings
	{
		float CascadeNearPlaneOffset = 0.0f;
		float CascadeFarPlaneOffset = 0.0f;
		float CascadeSplitLambda = 0.99f;
		float ScaleShadowCascadesToOrigin = 0.0f;
	};

	struct BloomSettings
	{
		bool Enabled = true;
		float Threshold = 1.25f;
		float Knee = 0.1f;
		float UpsampleScale = 1.0f;
		float Intensity = 1.0f;
		float DirtIntensity = 1.0f;
	};

	// Every binding disabled on no runner (id 255), MuJoCo with one substep. Scenes start from
	// Default() instead.
	SceneSettings() = default;

	// The settings of every new scene: the standard bindings on runner 0 and 10 MuJoCo substeps.
	static SceneSettings Default();

	// Clamps values that would stall or break stepping, each with a warning tagged "SceneSettings":
	// a substep count of 0 (or a negative count stored as unsigned) becomes 1, a runner or binding
	// frequency that is not positive and finite becomes that field's default, one outside 0.001 Hz
	// to 1 MHz the nearer end of that range, a strict UI rate of 0 becomes 60 and an unknown time
	// mode becomes LowPerformanceDeterministic. Returns whether anything changed. Whoever reads
	// values into the record calls it; play start calls it too.
	bool Validate();
	// Every binding block, in declaration order.
	std::array<RunnerBindSettings*, 16> GetBindings();

	// Timing and responsiveness.
	TimeManager::Mode SceneTimeMode = TimeManager::Mode::LowPerformanceDeterministic;
	bool DisableViewportInHighPerformanceMode = false;
	bool StrictUIResponsiveness = true; // HighPerformanceDeterministic returns to the frame after 1 / StrictUIHz s
	uint32_t StrictUIHz = 60;           // hertz
	bool AutoDisableResponsiveness = true;
	bool FreeStepEnabled = false; // register the per-frame free-step script phases at play start
	std::vector<TimeManager::RunnerConfig> TimeRunners; // empty: the time manager's own runners

	// Step-system bindings.
	RunnerBindSettings OnPreUpdateSettings;
	RunnerBindSettings OnUpdateSettings;
	RunnerBindSettings OnPhysicsUpdateSettings;
	RunnerBindSettings OnLateUpdateSettings;
	RunnerBindSettings OnPostUpdateSettings;
	RunnerBindSettings UpdateRobotControllersSettings;
	RunnerBindSettings UpdateAnimationSettings;
	RunnerBindSettings UpdateAudioSceneSubsystemSettings;
	ExternalActionGateBindSettings UpdateExternalActionGateSettings;
	RunnerBindSettings Box2DSettings;
	RunnerBindSettings JoltSettings;
	MujocoBindSettings MujocoSettings;
	RunnerBindSettings UpdateDataRecorderSettings;
	RunnerBindSettings UpdateDataCameraRecorderSettings;
	Data::DataConfig ObserverConfig;
	RunnerBindSettings UpdateSyncPointSystemSettings;
	RunnerBindSettings UpdateGrpcStepCaptureSettings; // not stored in scene files

	// Editor and renderer.
	EditorCameraSettings EditorCamera;
	VisibilityMode GizmoVisibility = VisibilityMode::HideInPlayMode;
	VisibilityMode IconVisibility = VisibilityMode::HideInPlayMode;
	ShadowSettings Shadows;
	BloomSettings Bloom;

private:
	// "UnnamedRunner" at 50 Hz, no runner chosen, physics phase, priority 0.
	static TimeManager::RunnerRegistration MakeUnboundRegistration();
};

} // namespace Vorna
