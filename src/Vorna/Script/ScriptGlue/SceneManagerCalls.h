#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The SceneManager internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

bool SceneManager_IsSceneValid(Tessel::String sceneName);
bool SceneManager_IsSceneIDValid(uint64_t sceneID);
void SceneManager_LoadScene(Tessel::String sceneName);
void SceneManager_LoadSceneByID(uint64_t sceneID);
uint64_t SceneManager_GetCurrentSceneID();
Tessel::String SceneManager_GetCurrentSceneName();

} // namespace Vorna::InternalCalls
