#include "Vorna/Data/Recorders/DroneRecorder.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Data/TimeSliceBuffer.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/DroneComponents.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorna::Data {

namespace {

// The 30 values of a row, in FeatureNames order.
std::array<double, 30> TelemetryOf(const MultirotorDroneControllerComponent& d)
{
	return { d.PositionNorth, d.PositionEast, d.PositionDown, d.VelocityNorth, d.VelocityEast, d.VelocityDown, d.Roll, d.Pitch, d.Yaw,
		d.AccelerationX, d.AccelerationY, d.AccelerationZ, d.AngularRateX, d.AngularRateY, d.AngularRateZ, d.DesiredRoll, d.DesiredPitch,
		d.DesiredYaw, d.DesiredVelocityX, d.DesiredVelocityY, d.DesiredAccelerationX, d.DesiredAccelerationY, d.GroundSpeed, d.GroundCourse,
		double(d.TimeMicroseconds), d.WaypointDistance, d.WaypointBearing, d.MagneticFieldX, d.MagneticFieldY, d.MagneticFieldZ };
}

template<typename T>
size_t StorageSize(const ECS::Registry& registry)
{
	const auto* storage = registry.find_storage<T>();
	return storage ? storage->size() : 0;
}

} // namespace

bool DroneRecorder::InitMetaData()
{
	SessionMeta& meta = m_Info->Meta;
	meta.ObservationNames.clear();
	meta.ObservationIdNames.clear();
	meta.ActionNames.clear();
	if (!m_Scene)
	{
		VN_CORE_ERROR_TAG("Data", "[DataRecorder] Recording refused: the recorder has no scene.");
		return false;
	}

	const ECS::Registry& registry = m_Scene->GetRegistry();
	const size_t drones = StorageSize<MultirotorDroneControllerComponent>(registry);
	m_Info->EstimatedEntityCount = std::max<uint64_t>(std::min({ drones, StorageSize<IDComponent>(registry), StorageSize<TagComponent>(registry) }), 1);

	const auto view = m_Scene->GetAllEntitiesWith<MultirotorDroneControllerComponent, IDComponent, TagComponent>();
	if (drones == 0)
	{
		VN_CORE_ERROR_TAG("Data", "[DataRecorder] Recording refused: the scene has no drone to record.");
		return false;
	}
	// Every drone row has the same 30 values, so the first tagged drone's names describe them all.
	if (const ECS::EntityHandle first = view.front(); first != ECS::Null)
	{
		Entity entity(first, m_Scene);
		for (const char* feature : FeatureNames)
		{
			meta.ObservationNames.push_back(fmt::format("{}_{}", entity.Name(), feature));
			meta.ObservationIdNames.push_back(fmt::format("{}_{}", uint64_t(entity.GetUUID()), feature));
		}
	}
	else
	{
		for (const char* feature : FeatureNames)
		{
			meta.ObservationNames.push_back(feature);
			meta.ObservationIdNames.push_back(feature);
		}
	}
	return true;
}

void DroneRecorder::UpdateData(const StepContext&)
{
	if (m_CurrentBatch)
		ExtractRows(*m_CurrentBatch);
}

void DroneRecorder::ExtractRows(TimeSliceBuffer& batch)
{
	if (!m_Scene || !m_Info)
		return;
	for (ECS::EntityHandle handle : m_Scene->GetAllEntitiesWith<MultirotorDroneControllerComponent>())
	{
		Entity entity(handle, m_Scene);
		batch.BeginRow(MakeRowHeader(uint64_t(entity.GetUUID())));
		const std::array<double, 30> values = TelemetryOf(entity.GetComponent<MultirotorDroneControllerComponent>());
		batch.Observations.insert(batch.Observations.end(), values.begin(), values.end());
		batch.FinishRow();
	}
}

} // namespace Vorna::Data
