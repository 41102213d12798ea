// Script networking through the runtime. First Net_Client_SendBuffer of 1 KiB on a connected
// loopback client, called from a managed loop beside the same call made natively. Then the delivery
// latency from a client's send to the server's managed callback while the scene plays at 60 frames a
// second, beside the frame period (events reach scripts only at the script phases of a step).

#include "Vorna/Core/Log.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Net/Server.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptCallbackQueue.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue.h"
#include "Vorna/Script/ScriptGlue/ClientCalls.h"
#include "Vorna/Script/ScriptGlue/ServerCalls.h"
#include "Vorna/Script/ScriptNetServer.h"

#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifndef TESSEL_MANAGED_DIR
#error "TESSEL_MANAGED_DIR names the folder of Tessel.Managed.dll and the benchmark's assembly"
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t Sends = 5'000;
constexpr int32_t PayloadBytes = 1024;

double BestNanosecondsPerSend(auto run, auto settle)
{
	double best = 1e30;
	for (int round = 0; round < 5; ++round)
	{
		const auto start = Clock::now();
		run();
		best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() * 1e9 / Sends);
		settle();
	}
	return best;
}

} // namespace

int main()
{
	Vorna::Log::Init();
	Tessel::HostInstance host;
	Tessel::HostSettings settings;
	settings.ManagedDirectory = TESSEL_MANAGED_DIR;
	settings.MessageFilter = Tessel::MessageLevel::Warning | Tessel::MessageLevel::Error;
	if (host.Initialize(std::move(settings)) != Tessel::HostInitStatus::Success)
		return 1;
	Tessel::AssemblyLoadContext context = host.CreateAssemblyLoadContext("VornaLoadContext", TESSEL_MANAGED_DIR);
	Tessel::ManagedAssembly& core = context.LoadAssembly(VORNA_SCRIPT_CORE_DIR "/Vorna-ScriptCore.dll");
	Tessel::ManagedAssembly& bench = context.LoadAssembly(std::string(TESSEL_MANAGED_DIR) + "/ScriptNetCallBench.dll");
	if (core.m_LoadStatus != 0 || bench.m_LoadStatus != 0)
		return 1;
	Vorna::ScriptGlue::RegisterGlue(core);
	Vorna::Ref<Vorna::Scene> scene = Vorna::Ref<Vorna::Scene>::Create("Bench");
	scene->OnRuntimeStart();

	Tessel::ManagedObject counter = bench.GetType("Bench.Counter").CreateInstance();
	void* server = Vorna::InternalCalls::Net_Server_Constructor();
	Vorna::InternalCalls::Net_Server_Start(server, 0, 0, &counter);
	Vorna::Net::Server& native = static_cast<Vorna::ScriptNetServer*>(server)->GetServer();
	while (native.GetPort() == 0)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	const std::string address = "127.0.0.1:" + std::to_string(native.GetPort());

	Tessel::Type& calls = bench.GetType("Bench.NetCalls");
	Tessel::String managedAddress = Tessel::String::New(address);
	void* client = reinterpret_cast<void*>(calls.InvokeStaticMethod<int64_t>("Connect", managedAddress, PayloadBytes));
	Tessel::String::Free(managedAddress);
	while (Vorna::InternalCalls::Net_Client_GetConnectionStatus(client) != 1)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));

	// Between rounds every message is delivered, so each round starts with empty queues.
	int32_t delivered = 0;
	const auto settle = [&] {
		delivered += Sends;
		while (counter.InvokeMethod<int32_t>("Count") < delivered)
		{
			Vorna::ScriptCallbackQueue::RunPending();
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	};
	std::vector<uint8_t> payload(PayloadBytes);
	for (int32_t index = 0; index < PayloadBytes; ++index)
		payload[size_t(index)] = uint8_t(index);
	Tessel::Array<uint8_t> array;
	array.m_Elements = payload.data();
	array.m_Length = PayloadBytes;
	const double nativeSend = BestNanosecondsPerSend([&] {
		for (int32_t index = 0; index < Sends; ++index)
			Vorna::InternalCalls::Net_Client_SendBuffer(client, array);
	}, settle);
	const double managedSend = BestNanosecondsPerSend([&] { calls.InvokeStaticMethod("SendLoop", Sends); }, settle);

	std::printf("ScriptNetCallBench: %d sends of %d bytes per run, best of 5\n", Sends, PayloadBytes);
	std::printf("  Net_Client_SendBuffer, native:              %10.0f ns/call\n", nativeSend);
	std::printf("  Net_Client_SendBuffer, through the runtime: %10.0f ns/call\n", managedSend);
	std::printf("  runtime / native:                           %10.2fx\n", managedSend / nativeSend);

	// Latency: one message per frame, sent at a random point of the frame; the frame's step delivers.
	constexpr auto Frame = std::chrono::microseconds(16'667);
	std::mt19937 random(60);
	std::uniform_int_distribution<int> offset(0, int(Frame.count()) - 1);
	std::vector<double> latencies;
	auto nextFrame = Clock::now() + Frame;
	for (int sample = 0; sample < 120; ++sample)
	{
		std::this_thread::sleep_until(nextFrame - Frame + std::chrono::microseconds(offset(random)));
		const auto sent = Clock::now();
		Vorna::InternalCalls::Net_Client_SendBuffer(client, array);
		++delivered;
		while (counter.InvokeMethod<int32_t>("Count") < delivered)
		{
			std::this_thread::sleep_until(nextFrame);
			nextFrame += Frame;
			scene->OnUpdateRuntime(Vorna::Timestep(1.0f / 60.0f));
		}
		latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
	}
	std::sort(latencies.begin(), latencies.end());
	const double frameMs = std::chrono::duration<double, std::milli>(Frame).count();
	std::printf("  delivery latency at 60 frames/s: median %.2f ms, 95th %.2f ms, max %.2f ms\n", latencies[latencies.size() / 2],
		latencies[latencies.size() * 95 / 100], latencies.back());
	std::printf("  median / frame period:                      %10.2fx\n", latencies[latencies.size() / 2] / frameMs);

	calls.InvokeStaticMethod("Close");
	Vorna::InternalCalls::Net_Server_Destructor(server);
	counter.Destroy();
	scene->OnRuntimeStop();
	scene = nullptr;
	Vorna::ScriptEngine::GetMutable().Shutdown();
	host.UnloadAssemblyLoadContext(context);
	Tessel::TypeCache::Get().Clear();
	host.Shutdown();
	return 0;
}
