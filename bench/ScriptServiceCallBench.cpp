// Service calls of scripts through the runtime, each beside a reference path in the same process.
// Networking: Net_Client_SendBuffer of 1 KiB on a connected loopback client from a managed loop
// beside the same call made natively, then the delivery latency from a client's send to the server's
// managed callback while the scene plays at 60 frames a second, beside the frame period (events
// reach scripts only at the script phases of a step). Audio: Audio_SetParameterFloat from a managed
// loop beside the native call. HTTP: Http_Get of a 1 KiB loopback reply beside a bare libcurl GET.

#include "Vorna/Core/Log.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Net/Server.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptCallbackQueue.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue.h"
#include "Vorna/Audio/AudioPlayback.h"
#include "Vorna/Script/ScriptGlue/AudioParametersCalls.h"
#include "Vorna/Script/ScriptGlue/ClientCalls.h"
#include "Vorna/Script/ScriptGlue/HttpCalls.h"
#include "Vorna/Script/ScriptGlue/ServerCalls.h"
#include "Vorna/Script/ScriptNetServer.h"

#include "ScriptBench.h"
#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

#include "BenchTiming.h"
#include "Support/LocalHttpServer.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t Sends = 5'000;
constexpr int32_t PayloadBytes = 1024;

// The best of five rounds of `calls` calls, in nanoseconds per call; `settle` runs after each round.
double BestNanosecondsPerCall(int32_t calls, auto run, auto settle)
{
	double best = 1e30;
	for (int round = 0; round < 5; ++round)
	{
		const auto start = Clock::now();
		run();
		best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() * 1e9 / calls);
		settle();
	}
	return best;
}

} // namespace

int main()
{
	Vorna::Log::Init();
	Tessel::HostInstance host;
	std::optional<Vorna::Bench::ScriptBenchAssemblies> assemblies = Vorna::Bench::StartScriptBench(host, "ScriptServiceCallBench");
	if (!assemblies)
		return 1;
	Tessel::AssemblyLoadContext& context = assemblies->Context;
	Tessel::ManagedAssembly& bench = *assemblies->Bench;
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
	const double nativeSend = BestNanosecondsPerCall(Sends, [&] {
		for (int32_t index = 0; index < Sends; ++index)
			Vorna::InternalCalls::Net_Client_SendBuffer(client, array);
	}, settle);
	const double managedSend = BestNanosecondsPerCall(Sends, [&] { calls.InvokeStaticMethod("SendLoop", Sends); }, settle);

	std::printf("ScriptServiceCallBench: %d sends of %d bytes per run, best of 5\n", Sends, PayloadBytes);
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

	// Audio: the commands pile up for the audio thread, so each round starts from an empty queue.
	constexpr int32_t AudioCalls = 200'000;
	const double audioNative = BestNanosecondsPerCall(AudioCalls, [&] {
		for (int32_t index = 0; index < AudioCalls; ++index)
			Vorna::InternalCalls::Audio_SetParameterFloat(7, 99, 0.5f);
	}, [] { Vorna::AudioPlayback::TakeQueuedCommands(); });
	Tessel::Type& audio = bench.GetType("Bench.AudioCalls");
	const double audioManaged = BestNanosecondsPerCall(AudioCalls, [&] { audio.InvokeStaticMethod("SetParameterLoop", uint64_t(99), AudioCalls); },
		[] { Vorna::AudioPlayback::TakeQueuedCommands(); });
	std::printf("  Audio_SetParameterFloat, native:            %10.1f ns/call\n", audioNative);
	std::printf("  Audio_SetParameterFloat, through the runtime: %8.1f ns/call\n", audioManaged);
	std::printf("  runtime / native:                           %10.2fx\n", audioManaged / audioNative);

	// HTTP: one GET of a 1 KiB reply from a loopback server, through the call and through bare libcurl.
	Vorna::TestSupport::LocalHttpServer web({ { "/kib", std::string(1024, 'k') } });
	const std::string kib = web.Url("/kib");
	Tessel::String url = Tessel::String::New(kib);
	Tessel::String noHeaders = Tessel::String::New("");
	const double httpCall = Vorna::Bench::SecondsPerCall([&] {
		Tessel::String reply = Vorna::InternalCalls::Http_Get(url, noHeaders);
		Tessel::String::Free(reply);
	});
	const double httpBare = Vorna::Bench::SecondsPerCall([&] {
		std::string body;
		CURL* curl = curl_easy_init();
		curl_easy_setopt(curl, CURLOPT_URL, kib.c_str());
		curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) {
			static_cast<std::string*>(user)->append(data, size * count);
			return size * count;
		});
		curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
		curl_easy_perform(curl);
		curl_easy_cleanup(curl);
	});
	Tessel::String::Free(url);
	Tessel::String::Free(noHeaders);
	std::printf("  Http_Get of 1 KiB on loopback:              %10.1f us/call\n", httpCall * 1e6);
	std::printf("  bare libcurl GET of the same reply:         %10.1f us/call\n", httpBare * 1e6);
	std::printf("  Http_Get / bare:                            %10.2fx\n", httpCall / httpBare);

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
