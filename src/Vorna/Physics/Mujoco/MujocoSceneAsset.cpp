#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"

namespace Vorna {

namespace {
// sqrt(1/2) to single precision: a quarter turn about X.
constexpr float HalfSqrt2 = 0.70710677f;
} // namespace

MujocoSceneAsset::MujocoSceneAsset(std::filesystem::path filePath) : m_FilePath(std::move(filePath))
{
	SetConvertZUpToYUp(true);
}

void MujocoSceneAsset::SetConvertZUpToYUp(bool convert)
{
	m_ConvertZUpToYUp = convert;
	const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
	// MuJoCo +Z becomes engine +Y: 90 degrees about -X one way, about +X the other.
	m_MujocoToEngineRotation = convert ? glm::quat(HalfSqrt2, -HalfSqrt2, 0.0f, 0.0f) : identity;
	m_EngineToMujocoRotation = convert ? glm::quat(HalfSqrt2, HalfSqrt2, 0.0f, 0.0f) : identity;
}

} // namespace Vorna
