#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/PhysicsAPI.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vorna {

// One project's configuration. Folders and files are relative to the project folder unless said
// otherwise.
struct ProjectConfig
{
	std::string Name;
	std::string Version;

	std::filesystem::path AssetDirectory = "Assets";
	// Relative to the project folder, not to the asset folder.
	std::filesystem::path AssetRegistryPath = std::filesystem::path("Assets") / "AssetRegistry.vnr";
	std::filesystem::path AudioCommandsRegistryPath = std::filesystem::path("Assets") / "AudioCommandsRegistry.vnr";

	std::filesystem::path MeshPath = std::filesystem::path("Assets") / "Meshes";
	std::filesystem::path MeshSourcePath = std::filesystem::path("Assets") / "Meshes" / "Source";
	std::filesystem::path AnimationPath;

	std::filesystem::path ScriptClientProjectPath = std::filesystem::path("Assets") / "Scripts" / "Client";
	std::filesystem::path ScriptServerProjectPath = std::filesystem::path("Assets") / "Scripts" / "Server";
	std::filesystem::path ScriptModulePath = std::filesystem::path("Assets") / "Scripts" / "Binaries";
	std::string DefaultNamespace;
	std::string ScriptAssemblyName;

	// Relative to the asset folder.
	std::filesystem::path StartScene = std::filesystem::path("Scenes") / "Main.vscene";

	bool AutomaticallyReloadAssembly = true;
	bool AutoSave = true;
	int32_t AutoSaveInterval = 60; // seconds

	// Never stored in a file; the settings panel sets it.
	PhysicsAPIType CurrentPhysicsAPI = PhysicsAPIType::Bullet;

	// Set by the readers, never stored.
	std::string ProjectFileName;
	std::filesystem::path ProjectDirectory;
	UUID StartSceneHandle; // a fresh random handle until the runtime project reader sets it
};

} // namespace Vorna
