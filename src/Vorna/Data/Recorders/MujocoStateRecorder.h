#pragma once

#include "Vorna/Data/DataRecorder.h"
#include "Vorna/Data/Recorders/MujocoStateRows.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace Vorna {
class MujocoSceneInstance;
}

namespace Vorna::Data {

// Records the MuJoCo scenes of a scene: one row per entity with a compiled MujocoSceneComponent
// at every data step, in the order of the registry's view of that component. A row holds the
// observed joints' qpos values (which joints: the subclass's JointSelection) and one action per
// actuator; its frame flags mark steps in which a policy inferred (bit 0) and the first step after
// a reset to the initial state (bit 1).
//
// The feature names describe one row, the first MuJoCo scene's: every recorded scene must have
// rows of the same widths, which arming checks. A scene whose model changes widths during the
// session has its rows left out, with an error. Main thread.
class MujocoStateRecorder : public DataRecorder
{
public:
	bool InitMetaData() override;
	// Fills the session's names and entity estimate from the first MuJoCo scene with a model and
	// checks the others against it. False, with each reason logged, when the session cannot be
	// recorded: no MuJoCo scene has a model, the first has nothing to observe, or another has rows
	// of other widths.
	bool InitMujocoMetaData();
	void UpdateData(const StepContext& ctx) override;
	// Appends this step's rows to `batch`.
	void ExtractAndAppendToBatch(const StepContext& ctx, TimeSliceBuffer& batch);

protected:
	MujocoStateRecorder(Scene* scene, JointSelection joints);

	// What the instance's policies did in this step; the policy applier's readout.
	virtual PolicyReadout ReadPolicyState(const MujocoSceneInstance& instance) const;

private:
	// A compiled model: its address and the generation its instance gave it, because a rebuilt
	// model may land at the address of the one it replaced.
	struct ModelKey
	{
		const void* Model = nullptr;
		uint64_t Generation = 0;
		bool operator==(const ModelKey&) const = default;
	};
	struct ModelKeyHash
	{
		size_t operator()(const ModelKey& key) const;
	};

	const MujocoModelTables& TablesFor(const MujocoSceneInstance& instance);
	// Appends the names of one model's row to the session's lists.
	void AppendNames(const MujocoSceneInstance& instance, const MujocoModelTables& tables);

	JointSelection m_Joints;
	std::unordered_map<ModelKey, MujocoModelTables, ModelKeyHash> m_ModelTables;
	uint64_t m_ActionWidth = 0;      // values per row, as the names describe them
	uint64_t m_ObservationWidth = 0;
	std::unordered_set<uint64_t> m_WidthErrorsReported; // entities whose skipped rows were reported
};

} // namespace Vorna::Data
