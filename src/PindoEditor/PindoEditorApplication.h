#pragma once

#include "PindoEditor/EditorCommandLine.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Ref.h"

#include <filesystem>
#include <memory>

namespace PindoEditorAgent {
class IEditorAgent;
struct EditorAgentConfig;
} // namespace PindoEditorAgent

namespace Vorna {

class UserPreferences;

// The editor's application: it prepares the editor's storage folder and user preferences, chooses
// the project the editor opens first, publishes the engine root as VORNA_DIR, and installs the one
// editor layer with the agent bridge attached to it. Main thread.
class PindoEditorApplication : public Application
{
public:
	// The MCP ports used when the command line names no valid TCP port.
	static constexpr uint16_t DefaultTcpPort = 19330;
	static constexpr uint16_t DefaultHttpPort = 19331;
	// The exit status of a headless run whose command-line project did not open.
	static constexpr int ProjectNotOpenedExitCode = 3;

	// Builds the base application (window, renderer); keeps the command line; creates default
	// preferences and an idle agent bridge. No file or network access of its own.
	PindoEditorApplication(const ApplicationSpecification& specification, EditorCommandLine commandLine);
	// Destroys the agent bridge (detached by OnShutdown) before the base application deletes the layers.
	~PindoEditorApplication() override;

	// Storage folder, sign-in, preferences and startup project, VORNA_DIR, the MCP ports, then the
	// editor layer: created, given to the agent bridge, pushed.
	void OnInit() override;
	// Tells the crash supervisor the end is normal, detaches the agent bridge, stops sign-in.
	void OnShutdown() override;

	// The editor's folder in the persistent storage folder ("PindoEditor"), created when missing;
	// a folder that cannot be created is logged and its path returned all the same.
	static std::filesystem::path EnsureEditorStorageFolder();

private:
	void InitUserPreferences();
	void InitVornaDirEnv();
	PindoEditorAgent::EditorAgentConfig ChooseAgentConfig() const;
	// Puts the token of the "--mcp-token-file" file into the configuration; false (logged) when the
	// file cannot be used.
	bool ReadBearerToken(PindoEditorAgent::EditorAgentConfig& config) const;
	// Whether the command line asked for the bridge (a port, ephemeral ports or a token file).
	bool IsAgentBridgeAsked() const;
	// Logs why the program does not start and ends the run with exit code 1.
	void EndStartup(const char* reason);

protected:
	// Headless, the pause between frames serves queued main-thread work at once.
	void WaitUntilNextFrame(std::chrono::steady_clock::time_point nextFrame) override;

private:

	EditorCommandLine m_CommandLine;
	std::filesystem::path m_EditorStoragePath;
	Ref<UserPreferences> m_UserPreferences;
	std::unique_ptr<PindoEditorAgent::IEditorAgent> m_EditorAgent;
};

} // namespace Vorna
