#pragma once

#include <string>

namespace Vorna::TestSupport {

// A project file with only the keys a project cannot do without, for a project named "robot lab".
inline const std::string MinimalProjectFile = R"(Project:
  Name: robot lab
  AssetDirectory: Assets
  AssetRegistry: Assets/AssetRegistry.vnr
  MeshPath: Assets/Meshes
  MeshSourcePath: Assets/Meshes/Source
  StartScene: Scenes/Main.vscene
)";

} // namespace Vorna::TestSupport
