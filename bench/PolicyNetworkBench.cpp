// Runs a walking policy's network (48 -> 256 -> 256 -> 12) in batches through a named policy
// network and through ONNX Runtime's own C++ interface with the same session settings, and prints
// the time per batch of both and their ratio.

#include "Vorna/Policy/PolicyNetwork.h"

#include "BenchTiming.h"

#include <onnxruntime_cxx_api.h>

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int32_t ObservationWidth = 48;
constexpr int32_t ActionWidth = 12;

// ONNX Runtime called directly, set up as the named networks set up their sessions.
class ReferenceRunner
{
public:
	explicit ReferenceRunner(const char* modelPath) : m_Environment(ORT_LOGGING_LEVEL_WARNING, "PolicyNetworkBench"), m_Session(nullptr)
	{
		Ort::SessionOptions options;
		options.SetIntraOpNumThreads(1);
		options.SetGraphOptimizationLevel(ORT_DISABLE_ALL);
		options.DisableCpuMemArena();
		options.DisableMemPattern();
		options.SetExecutionMode(ORT_SEQUENTIAL);
		m_Session = Ort::Session(m_Environment, modelPath, options);
	}

	void Run(const float* observations, float* actions, int32_t batch)
	{
		const std::array<int64_t, 2> inputShape = { batch, ObservationWidth };
		const std::array<int64_t, 2> outputShape = { batch, ActionWidth };
		Ort::Value input = Ort::Value::CreateTensor<float>(m_Memory, const_cast<float*>(observations), size_t(batch) * ObservationWidth, inputShape.data(), 2);
		Ort::Value output = Ort::Value::CreateTensor<float>(m_Memory, actions, size_t(batch) * ActionWidth, outputShape.data(), 2);
		const char* inputName = "obs";
		const char* outputName = "actions";
		m_Session.Run(Ort::RunOptions{ nullptr }, &inputName, &input, 1, &outputName, &output, 1);
	}

private:
	Ort::Env m_Environment;
	Ort::Session m_Session;
	Ort::MemoryInfo m_Memory = Ort::MemoryInfo::CreateCpu(OrtDeviceAllocator, OrtMemTypeDefault);
};

} // namespace

int main()
{
	if (!Vorna::PolicyNetwork::Load("bench", VORNA_BENCH_POLICY_MODEL, ObservationWidth, ActionWidth))
	{
		fmt::print("could not load {}\n", VORNA_BENCH_POLICY_MODEL);
		return 1;
	}
	Vorna::PolicyNetwork& network = *Vorna::PolicyNetwork::Get("bench");
	ReferenceRunner reference(VORNA_BENCH_POLICY_MODEL);

	std::mt19937 generator(3);
	std::uniform_real_distribution<float> value(-1.0f, 1.0f);
	for (const int32_t batch : { 1, 64, 1024 })
	{
		std::vector<float> observations(size_t(batch) * ObservationWidth);
		for (float& x : observations)
			x = value(generator);
		std::vector<float> ours(size_t(batch) * ActionWidth), theirs(ours.size());
		if (!network.ForwardBatch(observations.data(), ours.data(), batch))
			return 1;
		reference.Run(observations.data(), theirs.data(), batch);
		for (size_t i = 0; i < ours.size(); ++i)
		{
			if (std::abs(ours[i] - theirs[i]) > 1e-5f)
			{
				fmt::print("results differ at batch {} index {}\n", batch, i);
				return 1;
			}
		}

		const double oursSeconds = Vorna::Bench::SecondsPerCall([&] { network.ForwardBatch(observations.data(), ours.data(), batch); });
		const double referenceSeconds = Vorna::Bench::SecondsPerCall([&] { reference.Run(observations.data(), theirs.data(), batch); });
		fmt::print("batch {:<5} ours {:9.1f} us   onnxruntime {:9.1f} us   ratio (ours/onnxruntime time) {:.3f}\n", batch,
			oursSeconds * 1e6, referenceSeconds * 1e6, oursSeconds / referenceSeconds);
	}
	Vorna::PolicyNetwork::ClearCache();
	return 0;
}
