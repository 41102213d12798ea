#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vorna {

// The chat back end of the agent panel.
enum class AgentBackend : uint8_t
{
	None = 0,
	DirectApi = 1,   // a chat-completions service
	LocalClaude = 2, // the local Claude command-line agent
	DevDemo = 3      // the built-in demonstration back end
};

// The editor-wide, per-user settings record ("EditorApplicationSettings.yaml"). Panels change
// members in place and then call EditorApplicationSettingsSerializer::SaveSettings. Main thread.
struct EditorApplicationSettings
{
	// --- Interface and editing (file section "PindoEditor") ---
	bool SimpleUX = true;                    // the simplified editor interface is on
	bool AdvancedMode = false;               // the inspector shows advanced component settings
	bool HighlightUnsetMeshes = true;        // tint entities whose mesh component has no mesh
	bool InstantiatePrefabOnCreation = true; // a new prefab replaces the entities it was made from
	float UiScale = 1.0f;                    // scale of fonts and widgets (1 is 100 percent)
	float TranslationSnapValue = 0.5f;       // gizmo snap step, scene units
	float RotationSnapValue = 15.0f;         // gizmo snap step, degrees
	float ScaleSnapValue = 0.1f;             // gizmo snap step, scale factor
	bool MujocoForceToolEnabled = false;     // the mouse applies forces to simulated bodies
	float MujocoForcePerMeter = 100.0f;      // N per metre to the target (per kg with MujocoRelativeForce)
	float MujocoForceToolDragCoefficient = 10.0f; // N per m/s of velocity difference to the cursor
	float MujocoMaxForce = 1500.0f;          // N
	float MujocoTorquePerMeter = 50.0f;      // N m per metre to the target (drag with Shift)
	float MujocoMaxTorque = 600.0f;          // N m
	bool MujocoDrawForceDebug = true;        // draw the applied force and its magnitude
	bool MujocoRelativeForce = true;         // scale force and torque by the body's mass
	float MujocoImpulseStrength = 5.0f;      // release impulse: m/s when relative, else N s

	// --- Simplified-interface bars (section "SimpleUXBarStates") ---
	bool SidebarOpen = true;
	bool BottomBarOpen = true;
	bool RightBarOpen = true;
	float SidebarWidth = 0.0f;      // pixels, last captured; 0 when never captured
	float RightPanelWidth = 0.0f;   // pixels
	float BottomPanelHeight = 0.0f; // pixels

	// --- Scripting (section "Scripting") ---
	bool ShowHiddenFields = false;      // script components also show non-public and stale fields
	int32_t DebuggerListenPort = 2550;  // managed debugger port; taken at the next start

	// --- Content browser (section "ContentBrowser") ---
	bool ShowAssetTypes = true;  // items show their asset type under the thumbnail
	int32_t ThumbnailSize = 128; // thumbnail edge, pixels (96..512 once loaded)

	// --- Code editor (section "TextEditor") ---
	bool WordWrap = false;
	bool ShowWhitespace = false;
	bool ShowMinimap = false;
	int32_t TabSize = 4;  // columns per tab stop
	std::string FontName; // empty: the default font

	// --- Agent chat (section "Agent") ---
	AgentBackend Backend = AgentBackend::None;
	std::string ApiKey; // secret: kept in the user's credential store, never in the file
	std::string ApiUrl; // empty: the default endpoint
	std::string Model = "anthropic/claude-sonnet-4";
	std::string HubUrl;
	std::string ClaudeExe;          // empty: search for the program
	std::string ClaudeAppendSystem; // appended to the local agent's system prompt
	uint32_t ClaudeTimeoutSeconds = 300; // limit of one local agent turn
	uint16_t ClaudeShimPort = 11440;     // port of the test harness's local HTTP shim

	// --- Web services (section "Services"); tests point them at a loopback server ---
	// The content server's base (ending in "/orvane/ContentVault/resolve/main"); the editor version
	// manifest is "<base>/editor-versions.json". Empty: no server is configured and the editor does
	// not look for new releases.
	std::string ContentServerUrl;
	std::string DocumentationUrl = "https://docs.pindo-engine.org"; // unversioned base of the documentation site
	std::string IssueFormUrl = "https://github.com/pindo-engine/PindoEditor/issues/new"; // problem reports
	std::string ProductSiteUrl = "https://pindo-engine.org/download"; // where new releases are downloaded

	// The one record, created with the defaults on first use.
	static EditorApplicationSettings& Get();
};

// Binds the settings record to its file and the chat key to the user's credential store. Keys
// and sections of the file that the record does not model are kept when it is written back.
// Main thread.
class EditorApplicationSettingsSerializer
{
public:
	// The settings file under the user's persistent storage folder:
	// <persistent storage>/PindoEditor/EditorApplicationSettings.yaml. Empty (logged) when that
	// folder cannot be had.
	static std::filesystem::path GetDefaultFilePath();
	// Binds the record to the default file and loads it (see LoadSettings).
	static void Init();
	// Binds the record to `filePath` (the chat key's file store, when used, lies beside it) and
	// loads it.
	static void Init(const std::filesystem::path& filePath);
	// Reads the file into the record, taking the chat key from the credential store first; a
	// missing file is written with the current values. A file that cannot be read, is not YAML or
	// whose root or sections are not maps leaves the record as it was (one warning) and is copied
	// to "<file>.bad" before the next save replaces it. Returns false on such a failure.
	static bool LoadSettings();
	// Writes the whole record through a temporary sibling, creating the folder, and the chat key
	// to the credential store (an empty key removes it). Returns false (logged) when the file
	// cannot be written, and false without a message before Init.
	static bool SaveSettings();
	// Empty before Init.
	static const std::filesystem::path& GetFilePath();

	// Makes the next Init keep the chat key in the private file beside the settings even when a
	// Secret Service answers (tests, portable setups).
	static void ForceFileKeyStore(bool force);
	// The account under which the chat key is held.
	static constexpr const char* ChatKeyAccount = "AgentApiKey";
};

} // namespace Vorna
