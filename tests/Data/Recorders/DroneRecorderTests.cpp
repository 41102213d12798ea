#include "Vorna/Core/StepContext.h"
#include "Vorna/Data/Recorders/DroneRecorder.h"
#include "Vorna/Scene/DroneComponents.h"
#include "Vorna/Scene/EntityTemplates.h"

#include "Data/DataTableReader.h"
#include "Data/RecordingSceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorna::Data {

namespace {

using ::testing::ElementsAre;

class DroneRecorderTest : public TestSupport::RecordingSceneFixture
{
protected:
	Entity AddDrone(const std::string& name, UUID id, float north)
	{
		Entity drone = GetScene().CreateEntityWithID(id, EntityDomain::Client, name, true);
		MultirotorDroneControllerComponent& telemetry = drone.AddComponent<MultirotorDroneControllerComponent>();
		telemetry.PositionNorth = north;
		telemetry.Yaw = 1.5f;
		telemetry.TimeMicroseconds = 123456789;
		telemetry.MagneticFieldZ = -0.25f;
		return drone;
	}
};

} // namespace

// Names come from the first tagged drone; every drone gives a row of its 30 values, the latest
// added first.
TEST_F(DroneRecorderTest, EveryDroneGivesARowOfThirtyTelemetryValues)
{
	AddDrone("Scout", 42, 1.0f);
	AddDrone("", 43, 2.0f); // no tag: a row, but no names of its own
	RecordingSessionInfo session;
	DroneRecorder recorder(&GetScene());
	ASSERT_TRUE(recorder.Init(session, DataConfig()));

	ASSERT_EQ(session.Meta.ObservationNames.size(), 30u);
	EXPECT_EQ(session.Meta.ObservationNames.front(), "Scout_PN");
	EXPECT_EQ(session.Meta.ObservationNames.back(), "Scout_MagZ");
	EXPECT_EQ(session.Meta.ObservationIdNames.front(), "42_PN");
	EXPECT_EQ(session.Meta.ObservationIdNames[24], "42_TimeUS");
	EXPECT_TRUE(session.Meta.ActionNames.empty());
	EXPECT_EQ(session.EstimatedEntityCount, 1u) << "the smallest of drones, ids and tags";

	TimeSliceBuffer batch;
	batch.Init();
	recorder.ExtractRows(batch);
	ASSERT_EQ(batch.RowCount(), 2u);
	EXPECT_THAT(batch.EntityIds, ElementsAre(43u, 42u));
	EXPECT_THAT(batch.ObservationOffsets, ElementsAre(0, 30, 60));
	EXPECT_THAT(batch.ActionOffsets, ElementsAre(0, 0, 0));
	EXPECT_TRUE(batch.FrameFlags.empty());
	EXPECT_EQ(batch.Observations[0], 2.0);
	EXPECT_EQ(batch.Observations[30], 1.0);
	EXPECT_EQ(batch.Observations[30 + 8], 1.5) << "Yaw";
	EXPECT_EQ(batch.Observations[30 + 24], 123456789.0) << "TimeUS";
	EXPECT_EQ(batch.Observations[30 + 29], -0.25) << "MagZ";
}

// Drone rows reach the data table although they carry no action values.
TEST_F(DroneRecorderTest, DroneSessionsWriteTables)
{
	AddDrone("Scout", 42, 3.0f);
	Config().DataRecordMode = DataRecordMode::Drone;
	GetScene().OnRuntimeStart();
	Observer().StartSession();
	StepData(12);
	const std::filesystem::path session = Info().Meta.SessionPath;
	Observer().StopSession();

	const TestSupport::DataTable table = TestSupport::ReadDataTable(session / "data/chunk-000/file-000.parquet");
	ASSERT_EQ(table.Error, "");
	EXPECT_EQ(table.ColumnNames[1], "drone_id");
	ASSERT_EQ(table.Frames.size(), 12u);
	EXPECT_EQ(table.Ids[0], 42);
	EXPECT_TRUE(table.Actions[11].empty());
	ASSERT_EQ(table.States[11].size(), 30u);
	EXPECT_EQ(table.States[11][0], 3.0);
}

} // namespace Vorna::Data
