#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The one way the engine runs neural networks: a thin layer over ONNX Runtime that keeps its
// objects out of every other header and turns its failures into false results. Nothing here logs
// except the one note that the CUDA provider is missing; callers decide what to report.
namespace OnnxBridge {

// How a session is set up; each caller fills in every field.
struct SessionConfig
{
	int32_t IntraOpThreads = 1; // ONNX Runtime's intra-operator thread count
	// No graph optimisation, no CPU memory arena or memory pattern, sequential execution and the
	// plain device allocator: the same input always gives the same output bits.
	bool Deterministic = false;
	bool UseCuda = false;       // try the CUDA execution provider; the CPU runs the model without it
	int32_t CudaDeviceId = 0;   // CUDA device index when UseCuda is set
};

// One input or output of a loaded model. An empty Name with an empty Shape means no such tensor.
struct TensorInfo
{
	std::string Name;
	std::vector<int64_t> Shape; // declared dimensions in order; a symbolic or dynamic one reads -1
};

// One inference session over one model file. Movable, not copyable; no lock: one thread at a time.
class Session
{
public:
	Session();
	~Session();
	Session(Session&& other) noexcept;
	Session& operator=(Session&& other) noexcept;
	Session(const Session&) = delete;
	Session& operator=(const Session&) = delete;

	// Releases what the session held, then loads the model file. False, with the session empty,
	// for an empty path, a missing file, or a file ONNX Runtime cannot open, parse or set up.
	// A CUDA provider that cannot be added is no failure: the model runs on the CPU.
	bool Load(const std::filesystem::path& modelPath, const SessionConfig& config);
	// Releases the model; the session is empty afterwards. Never fails.
	void Reset();
	bool IsValid() const;

	// Counts of the model's inputs and outputs; 0 when empty.
	size_t GetInputCount() const;
	size_t GetOutputCount() const;
	// The input's or output's name and shape; empty when the session is empty or the index is
	// not below the count.
	TensorInfo GetInputInfo(size_t index) const;
	TensorInfo GetOutputInfo(size_t index) const;

	// Runs one float input (wrapped, not copied; rank 0 is one value) to one float output that is
	// copied into `output`, resized to exactly its element count. False when empty or when ONNX
	// Runtime fails (unknown name, rejected shape); `output` is then unchanged.
	bool Run(const char* inputName, const float* input, const int64_t* inputShape, size_t inputRank,
		const char* outputName, std::vector<float>& output);
	// Runs the first named input into a caller-owned buffer of the given shape, both wrapped in
	// place: no copy, no allocation of output memory. False when empty or when ONNX Runtime fails;
	// the buffer's contents are then unspecified.
	bool RunPreallocated(const std::vector<const char*>& inputNames, const float* input, const int64_t* inputShape, size_t inputRank,
		const std::vector<const char*>& outputNames, float* output, const int64_t* outputShape, size_t outputRank);

private:
	struct Impl;
	std::unique_ptr<Impl> m_Impl;
};

} // namespace OnnxBridge
