#pragma once

#include "Vorna/Data/DataRecorder.h"

#include <array>

namespace Vorna::Data {

// The recorder of drone datasets: one row per entity with a MultirotorDroneControllerComponent at
// every data step, in the order of that component's storage from its last entry to its first. A
// row observes 30 telemetry values and has no action values and no frame flags. The names describe
// one row, the first tagged drone's. Main thread.
class DroneRecorder final : public DataRecorder
{
public:
	// The telemetry features in the order of a row's values.
	static constexpr std::array<const char*, 30> FeatureNames = { "PN", "PE", "PD", "VN", "VE", "VD", "Roll", "Pitch", "Yaw", "AccX",
		"AccY", "AccZ", "GyrX", "GyrY", "GyrZ", "DesRoll", "DesPitch", "DesYaw", "DVelX", "DVelY", "DAcX", "DAcY", "SPD", "GCrs", "TimeUS",
		"WPDst", "WPBrg", "MagX", "MagY", "MagZ" };

	explicit DroneRecorder(Scene* scene) : DataRecorder(scene) {}

	// Names "<tag>_<feature>" and "<uuid>_<feature>" of the first tagged drone and the entity
	// estimate. False (logged) when the scene has no drone.
	bool InitMetaData() override;
	// One row per drone, into the current batch.
	void UpdateData(const StepContext& ctx) override;
	// Appends this step's rows to `batch`.
	void ExtractRows(TimeSliceBuffer& batch);
};

} // namespace Vorna::Data
