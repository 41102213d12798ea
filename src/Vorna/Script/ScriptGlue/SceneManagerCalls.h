#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The SceneManager internal calls of managed scripts. Main thread. Scenes are named by the asset
// handle of their scene asset, except that the current scene reports its own UUID.
namespace Vorna::InternalCalls {

// Whether a file exists at the path relative to the project's asset folder; a path that leaves
// the folder is refused with an error. False without a project.
bool SceneManager_IsSceneValid(Tessel::String scenePath);
// Whether the handle names a scene asset.
bool SceneManager_IsSceneIDValid(uint64_t sceneID);
// Asks the current scene's owner to switch to the scene asset; a handle of anything else is
// reported and changes nothing.
void SceneManager_LoadScene(uint64_t sceneID);
void SceneManager_LoadSceneByID(uint64_t sceneID);
// The current scene's own UUID (not its asset handle); 0 without a scene.
uint64_t SceneManager_GetCurrentSceneID();
// The current scene's name; empty without a scene.
Tessel::String SceneManager_GetCurrentSceneName();

} // namespace Vorna::InternalCalls
