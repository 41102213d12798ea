-- Script workspace of the project "$PROJECT_NAME$".
-- Generates the C# solution that builds the project's scripts into
-- Assets/Scripts/Binaries/$SCRIPT_ASSEMBLY_NAME$.dll against the engine's script core.

local engineRoot = os.getenv("VORNA_DIR") or "."

workspace "$SCRIPT_ASSEMBLY_NAME$"
	architecture "x86_64"
	configurations { "Debug", "Release" }
	startproject "$SCRIPT_ASSEMBLY_NAME$"

project "$SCRIPT_ASSEMBLY_NAME$"
	kind "SharedLib"
	language "C#"
	dotnetframework "net8.0"
	clr "Unsafe"

	targetdir ("Assets/Scripts/Binaries")
	objdir ("Intermediates/Scripts")

	files { "Assets/Scripts/Source/**.cs" }

	links { path.join(engineRoot, "Resources/Scripts/Vorna-ScriptCore.dll") }

	filter "configurations:Debug"
		optimize "Off"
		symbols "Default"

	filter "configurations:Release"
		optimize "On"
		symbols "Default"
