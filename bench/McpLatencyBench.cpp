// Round trip of an MCP tool call to the editor, with the editor run headless in this process at
// 60 frames a second on a scene of 1,000 entities, as an agent sees it: with no client the bare
// frame time of the loop; then, over TCP and over HTTP, one and 32 concurrent clients, each on its
// own connection, calling get_selected_entities. Prints p50, p99 and max of the round trip and the
// ratio p99 / (frame + 2 ms), whose goal is at most 1: a call should wait no longer than a frame.

#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Mcp/McpHttpTestSession.h"
#include "AgentBridge/Mcp/McpServer.h"
#include "AgentBridge/Mcp/McpTestClient.h"
#include "AgentBridge/Mcp/McpToolReply.h"
#include "PindoEditor/CreateApplication.h"
#include "Support/TestPaths.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Layer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int s_EntityCount = 1000;
constexpr int s_ClientCounts[] = { 1, 32 };
constexpr int s_CallsPerRun = 1600; // split between the clients of a run
constexpr auto s_BareFrameWindow = 3s;
// The fixture scene holds two entities; the rest are crates with ids from here on.
constexpr uint64_t s_FirstCrateId = 5001;

// Notes when each frame's update begins, on the main thread.
class FrameClockLayer : public Vorna::Layer
{
public:
	FrameClockLayer() : Layer("FrameClock") {}
	void OnUpdate(Vorna::Timestep) override
	{
		std::lock_guard lock(m_Mutex);
		m_Starts.push_back(Clock::now());
	}
	std::vector<Clock::time_point> TakeStarts()
	{
		std::lock_guard lock(m_Mutex);
		return std::exchange(m_Starts, {});
	}

private:
	std::mutex m_Mutex;
	std::vector<Clock::time_point> m_Starts;
};

struct Figures
{
	double P50 = 0.0, P99 = 0.0, Max = 0.0, Mean = 0.0;
};

Figures Summarise(std::vector<double> milliseconds)
{
	if (milliseconds.empty())
		return {};
	std::sort(milliseconds.begin(), milliseconds.end());
	auto at = [&](double q) { return milliseconds[std::min(milliseconds.size() - 1, size_t(q * double(milliseconds.size())))]; };
	double sum = 0.0;
	for (double value : milliseconds)
		sum += value;
	return { at(0.50), at(0.99), milliseconds.back(), sum / double(milliseconds.size()) };
}

double Milliseconds(Clock::duration duration)
{
	return std::chrono::duration<double, std::milli>(duration).count();
}

std::string CallOverTcp(Vorna::TestSupport::McpTestClient& client, const std::string& tool, const std::string& arguments)
{
	static std::atomic<int> s_Id = 0;
	client.Send(R"({"jsonrpc":"2.0","id":)" + std::to_string(++s_Id) + R"(,"method":"tools/call","params":{"name":")" + tool + R"(","arguments":)" + arguments
		+ "}}\n");
	return Vorna::TestSupport::McpToolReplyText(tool, Vorna::TestSupport::McpContentText(client.ReadLine().value_or("")));
}

// Waits until the editor has the fixture's scene of s_EntityCount entities open and selects one
// crate, so every measured call answers the same short text. False, told, when either fails.
bool PrepareScene(Vorna::TestSupport::McpTestClient& client)
{
	auto countEntities = [&] {
		const std::string list = CallOverTcp(client, "harness/get_scene_state", R"({"format":"entity_list"})");
		int count = 0;
		for (size_t at = list.find(R"("uuid")"); at != std::string::npos; at = list.find(R"("uuid")", at + 1))
			++count;
		return count;
	};
	int count = 0;
	for (int poll = 0; poll < 600 && (count = countEntities()) < s_EntityCount; ++poll)
		std::this_thread::sleep_for(50ms);
	if (count < s_EntityCount)
	{
		std::fprintf(stderr, "the scene never showed %d entities (last count %d)\n", s_EntityCount, count);
		return false;
	}

	CallOverTcp(client, "select_entity", R"({"entityID":")" + std::to_string(s_FirstCrateId) + R"("})");
	const std::string selected = CallOverTcp(client, "get_selected_entities", "{}");
	if (!selected.starts_with("Currently selected entities (1):"))
	{
		std::fprintf(stderr, "get_selected_entities did not answer the one selected crate: %s\n", selected.c_str());
		return false;
	}
	std::printf("scene: %d entities; get_selected_entities answers %zu bytes\n", count, selected.size());
	return true;
}

// Round trips of `calls` get_selected_entities calls spread over `clients` concurrent clients,
// each on a connection of its own made by `connect`.
template<typename Connect, typename Call>
std::vector<double> MeasureRun(int clients, Connect connect, Call callOnce)
{
	std::mutex mutex;
	std::vector<double> samples;
	std::atomic<int> ready = 0;
	std::atomic<bool> go = false;
	std::vector<std::thread> threads;
	for (int c = 0; c < clients; ++c)
	{
		threads.emplace_back([&, c] {
			auto connection = connect();
			callOnce(*connection); // the first call opens the way (session, warm caches)
			std::vector<double> mine;
			++ready;
			while (!go.load())
				std::this_thread::yield();
			for (int i = c; i < s_CallsPerRun; i += clients)
			{
				const Clock::time_point start = Clock::now();
				callOnce(*connection);
				mine.push_back(Milliseconds(Clock::now() - start));
			}
			std::lock_guard lock(mutex);
			samples.insert(samples.end(), mine.begin(), mine.end());
		});
	}
	while (ready.load() < clients)
		std::this_thread::sleep_for(1ms);
	go = true;
	for (std::thread& thread : threads)
		thread.join();
	return samples;
}

void Report(const char* transport, int clients, const std::vector<double>& samples, double frame)
{
	const Figures figures = Summarise(samples);
	std::printf("%-5s %3d clients  %5zu calls  p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms  p99/(frame+2ms) %.3f\n", transport, clients, samples.size(), figures.P50,
		figures.P99, figures.Max, figures.P99 / (frame + 2.0));
}

void Drive(Vorna::Application& application, FrameClockLayer& frames)
{
	Vorna::Bridge::McpServer* server = nullptr;
	for (int poll = 0; poll < 6000 && !(server && server->IsRunning() && server->GetHttpPort() != 0); ++poll)
	{
		std::this_thread::sleep_for(10ms);
		server = Vorna::Bridge::McpServer::GetGlobal();
	}
	if (!server || server->GetHttpPort() == 0)
	{
		std::fprintf(stderr, "the editor's MCP server did not start\n");
		Vorna::MainThreadDispatcher::ExecuteAsync([&application] { application.Close(); });
		return;
	}
	const uint16_t tcpPort = server->GetPort();
	const uint16_t httpPort = server->GetHttpPort();

	if (Vorna::TestSupport::McpTestClient setup(tcpPort); !PrepareScene(setup))
	{
		Vorna::MainThreadDispatcher::ExecuteAsync([&application] { application.Close(); });
		return;
	}

	frames.TakeStarts();
	std::this_thread::sleep_for(s_BareFrameWindow);
	const std::vector<Clock::time_point> starts = frames.TakeStarts();
	std::vector<double> periods;
	for (size_t i = 1; i < starts.size(); ++i)
		periods.push_back(Milliseconds(starts[i] - starts[i - 1]));
	const Figures frame = Summarise(periods);
	std::printf("bare frame time, no clients: mean %.3f ms  p99 %.3f ms  max %.3f ms  (%zu frames)\n", frame.Mean, frame.P99, frame.Max, periods.size());

	for (int clients : s_ClientCounts)
	{
		const std::vector<double> tcp = MeasureRun(
			clients, [&] { return std::make_unique<Vorna::TestSupport::McpTestClient>(tcpPort); },
			[](Vorna::TestSupport::McpTestClient& client) { CallOverTcp(client, "get_selected_entities", "{}"); });
		Report("TCP", clients, tcp, frame.Mean);
	}
	for (int clients : s_ClientCounts)
	{
		const std::vector<double> http = MeasureRun(
			clients,
			[&] {
				auto session = std::make_unique<Vorna::TestSupport::McpHttpTestSession>(httpPort);
				session->Initialize();
				return session;
			},
			[](Vorna::TestSupport::McpHttpTestSession& session) { session.CallTool("get_selected_entities", "{}"); });
		Report("HTTP", clients, http, frame.Mean);
	}
	Vorna::MainThreadDispatcher::ExecuteAsync([&application] { application.Close(); });
}

// Appends crates to the scene file's entity list (its last section) until it holds s_EntityCount.
void AddCrates(const fs::path& sceneFile)
{
	std::ofstream scene(sceneFile, std::ios::app);
	for (int i = 0; i < s_EntityCount - 2; ++i)
	{
		scene << "  - Entity: " << s_FirstCrateId + uint64_t(i) << "\n    Domain: Client\n    TagComponent:\n      Tag: Crate_" << i
			  << "\n    Parent: 0\n    Children: []\n    TransformComponent:\n      Position: [" << i % 32 << ", 0, " << i / 32
			  << "]\n      Rotation: [0, 0, 0]\n      Scale: [1, 1, 1]\n";
	}
}

// A private storage, log and engine-root layout, so the run touches nothing of the user's.
fs::path PrepareFolders()
{
	const fs::path root = fs::temp_directory_path() / ("McpLatencyBench-" + std::to_string(::getpid()));
	fs::remove_all(root);
	fs::create_directories(root / "config");
	fs::create_directories(root / "tmp");
	fs::create_directories(root / "root");
	fs::create_directory_symlink(Vorna::TestSupport::EditorProgramPath().parent_path() / "Data", root / "root" / "PindoEditor");
	fs::copy(Vorna::TestSupport::TestsSourceDirectory() / "AgentBridge" / "Scenarios" / "Project", root / "Project", fs::copy_options::recursive);
	AddCrates(root / "Project" / "Assets" / "Scenes" / "Workshop.vscene");
	::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
	::setenv("TMPDIR", (root / "tmp").c_str(), 1);
	::setenv("OVERRIDE_SOLUTION_DIR", (root / "root").c_str(), 1);
	::unsetenv("DISPLAY");
	::unsetenv("WAYLAND_DISPLAY");
	return root;
}

} // namespace

int main()
{
	const fs::path root = PrepareFolders();
	std::printf("MCP round trip of get_selected_entities; the editor headless in process at 60 Hz, %d entities\n", s_EntityCount);
	std::string project = (root / "Project" / "AgentFixture.vproj").string();
	std::string words[] = { "McpLatencyBench", "--headless", "--mcp=0", project };
	char* argv[] = { words[0].data(), words[1].data(), words[2].data(), words[3].data(), nullptr };

	Vorna::InitializeCore();
	Vorna::Application* application = Vorna::CreateApplication(4, argv);
	auto* frames = new FrameClockLayer();
	application->PushOverlay(frames);
	std::thread driver([&] { Drive(*application, *frames); });
	application->Run();
	driver.join();
	const int exitCode = application->GetExitCode();
	delete application;
	Vorna::ShutdownCore();
	fs::remove_all(root);
	return exitCode;
}
