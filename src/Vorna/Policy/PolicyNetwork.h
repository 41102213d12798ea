#pragma once

#include "Vorna/OnnxBridge/Session.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vorna {

// ONNX networks that scripts load under a name of their choosing and run in batches of ready
// observation rows straight into their own action buffers: no descriptor, no observation building,
// no PD control. The networks live in one process-wide table by name. Main thread; no lock.
class PolicyNetwork
{
public:
	// Loads the model under `name`. The same name with the same file and widths keeps the loaded
	// network (a warning); with another file or widths the new network replaces it once it has
	// loaded (an info line), and a failed load keeps the old one. False, with the table unchanged,
	// when the file is missing or does not load.
	static bool Load(const std::string& name, const std::filesystem::path& modelPath, int32_t observationWidth, int32_t actionWidth);
	// The network loaded under the name, or null; the table keeps ownership.
	static PolicyNetwork* Get(const std::string& name);
	// Destroys every network.
	static void ClearCache();

	// Loads the model into this network with the given row widths (not checked against the model's
	// shapes). False, logged, when the file is missing or does not load.
	bool Setup(const std::filesystem::path& modelPath, int32_t observationWidth, int32_t actionWidth);

	// Runs `batchSize` observation rows of ObservationWidth floats into `actions`, which holds
	// batchSize rows of ActionWidth floats; both are used in place. False (the failed run logged)
	// when nothing ran: a batch below 1, no model, or a run ONNX Runtime refuses; the actions are
	// then zero, so a caller that ignores the result never drives a robot with stale values.
	bool ForwardBatch(const float* observations, float* actions, int32_t batchSize);

	int32_t GetObservationWidth() const { return m_ObservationWidth; }
	int32_t GetActionWidth() const { return m_ActionWidth; }
	const std::filesystem::path& GetModelPath() const { return m_ModelPath; }

private:
	OnnxBridge::Session m_Session;
	std::filesystem::path m_ModelPath;
	std::vector<std::string> m_InputNames;
	std::vector<std::string> m_OutputNames;
	std::vector<const char*> m_InputNamePointers;  // into m_InputNames, for the run call
	std::vector<const char*> m_OutputNamePointers; // into m_OutputNames
	int32_t m_ObservationWidth = -1; // floats per observation row; -1 until set up
	int32_t m_ActionWidth = -1;      // floats per action row; -1 until set up

	static std::unordered_map<std::string, std::unique_ptr<PolicyNetwork>> s_LoadedNetworks;
};

} // namespace Vorna
