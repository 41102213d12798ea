#include "Vorna/Policy/PolicyNetwork.h"

#include "Vorna/Editor/EditorAppLog.h"

#include <algorithm>
#include <functional>

namespace Vorna {

std::unordered_map<std::string, std::unique_ptr<PolicyNetwork>> PolicyNetwork::s_LoadedNetworks;

namespace {

// The names of every input or output, and pointers to them for ONNX Runtime's run call.
void ReadNames(size_t count, const std::function<OnnxBridge::TensorInfo(size_t)>& info, std::vector<std::string>& names, std::vector<const char*>& pointers)
{
	names.resize(count);
	for (size_t i = 0; i < count; ++i)
		names[i] = info(i).Name;
	pointers.clear();
	for (const std::string& name : names)
		pointers.push_back(name.c_str());
}

} // namespace

bool PolicyNetwork::Load(const std::string& name, const std::filesystem::path& modelPath, int32_t observationWidth, int32_t actionWidth)
{
	const auto existing = s_LoadedNetworks.find(name);
	if (existing != s_LoadedNetworks.end() && existing->second->m_ModelPath == modelPath
		&& existing->second->m_ObservationWidth == observationWidth && existing->second->m_ActionWidth == actionWidth)
	{
		EditorAppLog::Warn("Policy '{}' is already loaded.", name);
		return true;
	}

	auto network = std::make_unique<PolicyNetwork>();
	if (!network->Setup(modelPath, observationWidth, actionWidth))
		return false;
	if (existing != s_LoadedNetworks.end())
	{
		EditorAppLog::Info("Policy '{}' replaced: '{}' ({} -> {}) now runs in place of '{}' ({} -> {}).", name, modelPath.string(), observationWidth,
			actionWidth, existing->second->m_ModelPath.string(), existing->second->m_ObservationWidth, existing->second->m_ActionWidth);
		existing->second = std::move(network);
		return true;
	}
	s_LoadedNetworks.emplace(name, std::move(network));
	return true;
}

PolicyNetwork* PolicyNetwork::Get(const std::string& name)
{
	const auto network = s_LoadedNetworks.find(name);
	return network != s_LoadedNetworks.end() ? network->second.get() : nullptr;
}

void PolicyNetwork::ClearCache()
{
	s_LoadedNetworks.clear();
}

bool PolicyNetwork::Setup(const std::filesystem::path& modelPath, int32_t observationWidth, int32_t actionWidth)
{
	m_ObservationWidth = observationWidth;
	m_ActionWidth = actionWidth;
	m_ModelPath = modelPath;

	std::error_code error;
	if (!std::filesystem::exists(modelPath, error))
	{
		EditorAppLog::Error("PolicyNetwork Error: File not found at '{}'", modelPath.string());
		return false;
	}
	const OnnxBridge::SessionConfig config{ .IntraOpThreads = 1, .Deterministic = true, .UseCuda = false, .CudaDeviceId = 0 };
	if (!m_Session.Load(modelPath, config))
	{
		EditorAppLog::Error("PolicyNetwork Error: Failed to load model at '{}'", modelPath.string());
		return false;
	}

	ReadNames(m_Session.GetInputCount(), [&](size_t i) { return m_Session.GetInputInfo(i); }, m_InputNames, m_InputNamePointers);
	ReadNames(m_Session.GetOutputCount(), [&](size_t i) { return m_Session.GetOutputInfo(i); }, m_OutputNames, m_OutputNamePointers);
	EditorAppLog::Info("Loaded Policy: {}", modelPath.string());
	return true;
}

bool PolicyNetwork::ForwardBatch(const float* observations, float* actions, int32_t batchSize)
{
	if (batchSize < 1)
		return false;
	const bool runnable = m_Session.IsValid() && m_ObservationWidth > 0 && m_ActionWidth > 0 && observations && actions;
	const int64_t inputShape[2] = { batchSize, m_ObservationWidth };
	const int64_t outputShape[2] = { batchSize, m_ActionWidth };
	if (runnable && m_Session.RunPreallocated(m_InputNamePointers, observations, inputShape, 2, m_OutputNamePointers, actions, outputShape, 2))
		return true;

	EditorAppLog::Error("Inference Failed");
	if (actions && m_ActionWidth > 0)
		std::fill_n(actions, size_t(batchSize) * size_t(m_ActionWidth), 0.0f);
	return false;
}

} // namespace Vorna
