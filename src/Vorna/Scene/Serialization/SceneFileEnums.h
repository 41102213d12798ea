#pragma once

#include "Vorna/Core/EnumNameTable.h"
#include "Vorna/Core/TimeManager.h"
#include "Vorna/Data/DataConfig.h"
#include "Vorna/Scene/SceneSettings.h"
#include "Vorna/Script/ScriptStorage.h"

// The enumerations scene files store by name, with the exact names the files hold. Writers and
// readers of scene files share these tables. Any thread.
namespace Vorna::SceneFileEnums {

using Mode = TimeManager::Mode;
using Visibility = SceneSettings::VisibilityMode;
using MujocoMode = SceneSettings::MujocoBindSettings::MujocoPerformanceMode;

inline constexpr EnumNameTable<Mode, 3> TimeModes({ {
	{ Mode::RealtimeNonDeterministic, "RealtimeNonDeterministic" },
	{ Mode::LowPerformanceDeterministic, "LowPerformanceDeterministic" },
	{ Mode::HighPerformanceDeterministic, "HighPerformanceDeterministic" },
} });

inline constexpr EnumNameTable<Visibility, 3> VisibilityModes({ {
	{ Visibility::AlwaysHide, "AlwaysHide" },
	{ Visibility::HideInPlayMode, "HideInPlayMode" },
	{ Visibility::AlwaysShow, "AlwaysShow" },
} });

inline constexpr EnumNameTable<MujocoMode, 3> MujocoPerformanceModes({ {
	{ MujocoMode::Quality_PhaseSeparated, "Quality_PhaseSeparated" },
	{ MujocoMode::Balance_TrueSteps, "Balance_TrueSteps" },
	{ MujocoMode::Performance_Substeps, "Performance_Substeps" },
} });

inline constexpr EnumNameTable<Data::PixelFormatMethod, 3> PixelFormats({ {
	{ Data::PixelFormatMethod::RGBA, "RGBA" },
	{ Data::PixelFormatMethod::RGB24, "RGB24" },
	{ Data::PixelFormatMethod::YUV420p, "YUV420p" },
} });

inline constexpr EnumNameTable<Data::VideoCodecMethod, 3> VideoCodecs({ {
	{ Data::VideoCodecMethod::H264, "H264" },
	{ Data::VideoCodecMethod::HEVC, "HEVC" },
	{ Data::VideoCodecMethod::AV1, "AV1" },
} });

inline constexpr EnumNameTable<Data::DataRecordMode, 3> DataRecordModes({ {
	{ Data::DataRecordMode::RobotArm, "RobotArm" },
	{ Data::DataRecordMode::MujocoFull, "MujocoFull" },
	{ Data::DataRecordMode::Drone, "Drone" },
} });

inline constexpr EnumNameTable<Data::DataWriteMode, 2> DataWriteModes({ {
	{ Data::DataWriteMode::Parquet, "Parquet" },
	{ Data::DataWriteMode::CSV, "CSV" },
} });

inline constexpr EnumNameTable<Data::VideoWriteMode, 3> VideoWriteModes({ {
	{ Data::VideoWriteMode::FfmpegPipeNVENC, "FfmpegPipeNVENC" },
	{ Data::VideoWriteMode::FFmpegGeneric, "FFmpegGeneric" },
	{ Data::VideoWriteMode::RawRGBA, "RawRGBA" },
} });

inline constexpr EnumNameTable<DataType, 22> DataTypes({ {
	{ DataType::SByte, "SByte" }, { DataType::Byte, "Byte" }, { DataType::Short, "Short" }, { DataType::UShort, "UShort" },
	{ DataType::Int, "Int" }, { DataType::UInt, "UInt" }, { DataType::Long, "Long" }, { DataType::ULong, "ULong" },
	{ DataType::Float, "Float" }, { DataType::Double, "Double" }, { DataType::Vector2, "Vector2" }, { DataType::Vector3, "Vector3" },
	{ DataType::Vector4, "Vector4" }, { DataType::Bool, "Bool" }, { DataType::String, "String" }, { DataType::Entity, "Entity" },
	{ DataType::Prefab, "Prefab" }, { DataType::Mesh, "Mesh" }, { DataType::StaticMesh, "StaticMesh" }, { DataType::Material, "Material" },
	{ DataType::Texture2D, "Texture2D" }, { DataType::Scene, "Scene" },
} });

} // namespace Vorna::SceneFileEnums
