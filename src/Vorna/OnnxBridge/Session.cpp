#include "Vorna/OnnxBridge/Session.h"

#include "Vorna/Core/Log.h"

#include <onnxruntime_cxx_api.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

namespace OnnxBridge {

struct Session::Impl
{
	// Declared in the order of creation, so they are released memory description first, then the
	// session, then the environment.
	std::optional<Ort::Env> Environment;
	std::optional<Ort::Session> InferenceSession;
	Ort::MemoryInfo Memory = Ort::MemoryInfo::CreateCpu(OrtArenaAllocator, OrtMemTypeDefault);

	// The tensors of the last preallocated run, reused while the caller passes the same buffers
	// and shapes: wrapping a buffer allocates, and a policy runs every control step.
	struct BoundTensor
	{
		const float* Data = nullptr;
		std::vector<int64_t> Shape;
		std::optional<Ort::Value> Value;
	};
	BoundTensor BoundInput;
	BoundTensor BoundOutput;

	// The tensor over `data` with `shape`, made anew only when either differs from the last call's.
	Ort::Value& Bind(BoundTensor& bound, float* data, size_t count, const int64_t* shape, size_t rank)
	{
		if (!bound.Value || bound.Data != data || !std::equal(bound.Shape.begin(), bound.Shape.end(), shape, shape + rank))
		{
			bound.Value.reset();
			bound.Value.emplace(Ort::Value::CreateTensor<float>(Memory, data, count, shape, rank));
			bound.Data = data;
			bound.Shape.assign(shape, shape + rank);
		}
		return *bound.Value;
	}
};

namespace {

// The number of elements of a tensor shape; rank 0 is one element. Empty for a negative dimension
// or a count past what a float buffer can hold.
std::optional<size_t> ElementCount(const int64_t* shape, size_t rank)
{
	size_t count = 1;
	for (size_t i = 0; i < rank; ++i)
	{
		if (shape[i] < 0)
			return std::nullopt;
		const auto dimension = static_cast<size_t>(shape[i]);
		if (dimension != 0 && count > std::numeric_limits<size_t>::max() / sizeof(float) / dimension)
			return std::nullopt;
		count *= dimension;
	}
	return count;
}

Ort::Value WrapFloats(const Ort::MemoryInfo& memory, const float* data, size_t count, const int64_t* shape, size_t rank)
{
	// ONNX Runtime only reads an input tensor; its interface takes one pointer type for both uses.
	return Ort::Value::CreateTensor<float>(memory, const_cast<float*>(data), count, shape, rank);
}

// Adds the CUDA provider with ONNX Runtime's defaults but the device. Builds without CUDA refuse
// it; that is said once per process, since every policy load would say it again.
void TryAppendCuda(Ort::SessionOptions& options, int32_t deviceId)
{
	OrtCUDAProviderOptions cuda{};
	cuda.device_id = deviceId;
	cuda.cudnn_conv_algo_search = OrtCudnnConvAlgoSearchExhaustive;
	cuda.gpu_mem_limit = std::numeric_limits<size_t>::max();
	cuda.arena_extend_strategy = 0;
	cuda.do_copy_in_default_stream = 1;
	cuda.has_user_compute_stream = 0;
	cuda.user_compute_stream = nullptr;
	cuda.default_memory_arena_cfg = nullptr;
	cuda.tunable_op_enable = 0;
	try
	{
		options.AppendExecutionProvider_CUDA(cuda);
	}
	catch (const Ort::Exception& error)
	{
		static std::atomic<bool> s_Reported = false;
		if (!s_Reported.exchange(true))
			VN_CORE_INFO_TAG("OnnxBridge", "The CUDA execution provider is not available ({}); networks run on the CPU.", error.what());
	}
}

Ort::SessionOptions MakeOptions(const SessionConfig& config)
{
	Ort::SessionOptions options;
	options.SetIntraOpNumThreads(config.IntraOpThreads);
	if (config.Deterministic)
	{
		options.SetGraphOptimizationLevel(ORT_DISABLE_ALL);
		options.DisableCpuMemArena();
		options.DisableMemPattern();
		options.SetExecutionMode(ORT_SEQUENTIAL);
	}
	else
	{
		options.SetGraphOptimizationLevel(ORT_ENABLE_ALL);
	}
	if (config.UseCuda)
		TryAppendCuda(options, config.CudaDeviceId);
	return options;
}

template<typename GetName, typename GetTypeInfo>
TensorInfo ReadTensorInfo(GetName getName, GetTypeInfo getTypeInfo)
{
	TensorInfo info;
	try
	{
		Ort::AllocatorWithDefaultOptions allocator;
		info.Name = getName(allocator).get();
		info.Shape = getTypeInfo().GetTensorTypeAndShapeInfo().GetShape();
	}
	catch (const Ort::Exception&)
	{
		// Only a tensor has a shape; a sequence or map input keeps its name with no shape.
	}
	return info;
}

} // namespace

Session::Session() : m_Impl(std::make_unique<Impl>()) {}
Session::~Session() = default;
Session::Session(Session&& other) noexcept = default;
Session& Session::operator=(Session&& other) noexcept = default;

bool Session::Load(const std::filesystem::path& modelPath, const SessionConfig& config)
{
	if (!m_Impl)
		m_Impl = std::make_unique<Impl>();
	Reset();

	std::error_code error;
	const std::filesystem::file_type type = std::filesystem::status(modelPath, error).type();
	if (modelPath.empty() || type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::none)
		return false;

	try
	{
		m_Impl->Environment.emplace(ORT_LOGGING_LEVEL_WARNING, "OnnxBridge");
		const Ort::SessionOptions options = MakeOptions(config);
		m_Impl->InferenceSession.emplace(*m_Impl->Environment, modelPath.c_str(), options);
		m_Impl->Memory = Ort::MemoryInfo::CreateCpu(config.Deterministic ? OrtDeviceAllocator : OrtArenaAllocator, OrtMemTypeDefault);
		return true;
	}
	catch (const Ort::Exception&)
	{
		Reset();
		return false;
	}
}

void Session::Reset()
{
	if (!m_Impl)
		return;
	m_Impl->BoundInput = {};
	m_Impl->BoundOutput = {};
	m_Impl->InferenceSession.reset();
	m_Impl->Environment.reset();
}

bool Session::IsValid() const
{
	return m_Impl && m_Impl->InferenceSession.has_value();
}

size_t Session::GetInputCount() const
{
	return IsValid() ? m_Impl->InferenceSession->GetInputCount() : 0;
}

size_t Session::GetOutputCount() const
{
	return IsValid() ? m_Impl->InferenceSession->GetOutputCount() : 0;
}

TensorInfo Session::GetInputInfo(size_t index) const
{
	if (index >= GetInputCount())
		return {};
	const Ort::Session& session = *m_Impl->InferenceSession;
	return ReadTensorInfo([&](Ort::AllocatorWithDefaultOptions& allocator) { return session.GetInputNameAllocated(index, allocator); },
		[&] { return session.GetInputTypeInfo(index); });
}

TensorInfo Session::GetOutputInfo(size_t index) const
{
	if (index >= GetOutputCount())
		return {};
	const Ort::Session& session = *m_Impl->InferenceSession;
	return ReadTensorInfo([&](Ort::AllocatorWithDefaultOptions& allocator) { return session.GetOutputNameAllocated(index, allocator); },
		[&] { return session.GetOutputTypeInfo(index); });
}

bool Session::Run(const char* inputName, const float* input, const int64_t* inputShape, size_t inputRank,
	const char* outputName, std::vector<float>& output)
{
	if (!IsValid())
		return false;
	const std::optional<size_t> inputCount = ElementCount(inputShape, inputRank);
	if (!inputCount)
		return false;
	try
	{
		Ort::Value inputTensor = WrapFloats(m_Impl->Memory, input, *inputCount, inputShape, inputRank);
		std::vector<Ort::Value> results = m_Impl->InferenceSession->Run(Ort::RunOptions{ nullptr }, &inputName, &inputTensor, 1, &outputName, 1);
		if (results.size() != 1 || !results[0].IsTensor())
			return false;
		const size_t count = results[0].GetTensorTypeAndShapeInfo().GetElementCount();
		const float* values = results[0].GetTensorData<float>();
		output.assign(values, values + count);
		return true;
	}
	catch (const Ort::Exception&)
	{
		return false;
	}
}

bool Session::RunPreallocated(const std::vector<const char*>& inputNames, const float* input, const int64_t* inputShape, size_t inputRank,
	const std::vector<const char*>& outputNames, float* output, const int64_t* outputShape, size_t outputRank)
{
	if (!IsValid() || inputNames.empty() || outputNames.empty())
		return false;
	const std::optional<size_t> inputCount = ElementCount(inputShape, inputRank);
	const std::optional<size_t> outputCount = ElementCount(outputShape, outputRank);
	if (!inputCount || !outputCount)
		return false;
	try
	{
		// ONNX Runtime only reads an input tensor; its interface takes one pointer type for both uses.
		Ort::Value& inputTensor = m_Impl->Bind(m_Impl->BoundInput, const_cast<float*>(input), *inputCount, inputShape, inputRank);
		Ort::Value& outputTensor = m_Impl->Bind(m_Impl->BoundOutput, output, *outputCount, outputShape, outputRank);
		m_Impl->InferenceSession->Run(Ort::RunOptions{ nullptr }, inputNames.data(), &inputTensor, 1, outputNames.data(), &outputTensor, 1);
		return true;
	}
	catch (const Ort::Exception&)
	{
		return false;
	}
}

} // namespace OnnxBridge
