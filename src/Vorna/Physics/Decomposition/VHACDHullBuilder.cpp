#include "Vorna/Physics/Decomposition/VHACDHullBuilder.h"

#include "Vorna/Physics/Decomposition/BakeProgress.h"
#include "Vorna/Physics/Decomposition/DecompositionSettings.h"
#include "Vorna/Physics/Decomposition/HullPostProcess.h"

#include <VHACD.h>

#include <glm/common.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Vorna::Decomposition {

namespace {

constexpr uint32_t k_HullLimitCap = 2048;
constexpr uint32_t k_DefaultHullLimit = 64;

uint32_t HullLimitOf(int32_t maxHulls)
{
	if (maxHulls <= 0)
		return k_DefaultHullLimit;
	return std::min(static_cast<uint32_t>(maxHulls), k_HullLimitCap);
}

glm::vec3 ExtentsOf(const std::vector<glm::vec3>& vertices)
{
	glm::vec3 low = vertices.front();
	glm::vec3 high = vertices.front();
	for (const glm::vec3& vertex : vertices)
	{
		low = glm::min(low, vertex);
		high = glm::max(high, vertex);
	}
	return glm::max(high - low, glm::vec3(0.0f));
}

float Jitter(uint32_t vertexNumber, uint32_t axisConstant)
{
	const uint32_t u = 0xac564b05u + vertexNumber * 0x2c9277b5u;
	uint32_t w = u ^ axisConstant;
	w ^= w << 13;
	w ^= w >> 17;
	w ^= w << 5;
	return 2.0f * (float(w & 0xffffffu) / 16777216.0f) - 1.0f;
}

// Relays V-HACD's reports into the bake's progress record and cancels V-HACD once the bake's
// flag is raised. V-HACD may call it from its own threads.
class VHACDProgressCallback : public VHACD::IVHACD::IUserCallback
{
public:
	BakeProgress* Progress = nullptr;
	const std::atomic<bool>* Cancel = nullptr;
	VHACD::IVHACD* Decomposer = nullptr;
	uint32_t PassIndex = 0;
	uint32_t PassCount = 1;
	uint32_t HullLimit = 0;

	void Update(const double overallProgress, const double stageProgress, const char* const stage, const char* operation) override
	{
		if (IsCancelled(Cancel))
		{
			Decomposer->Cancel();
			return;
		}
		if (!Progress)
			return;
		Progress->PassFraction = float(overallProgress / 100.0);
		Progress->StageFraction = float(stageProgress / 100.0);
		Progress->PassIndex = PassIndex;
		Progress->PassCount = PassCount;
		Progress->HullCount = Decomposer->GetNConvexHulls();
		Progress->MaxHullCount = HullLimit;
		Progress->Fraction = (Progress->PassFraction + float(PassIndex)) / float(std::max(PassCount, 1u));
		if (stage || operation)
		{
			std::scoped_lock lock(Progress->TextMutex);
			if (stage)
				PrettifyStageText(stage, Progress->Stage);
			if (operation)
				PrettifyStageText(operation, Progress->Operation);
		}
	}
};

ConvexHull ToHull(const VHACD::IVHACD::ConvexHull& source)
{
	ConvexHull hull;
	hull.Vertices.reserve(source.m_points.size());
	for (const VHACD::Vertex& point : source.m_points)
		hull.Vertices.emplace_back(float(point.mX), float(point.mY), float(point.mZ));
	hull.Indices.reserve(source.m_triangles.size() * 3);
	for (const VHACD::Triangle& triangle : source.m_triangles)
	{
		hull.Indices.push_back(triangle.mI0);
		hull.Indices.push_back(triangle.mI1);
		hull.Indices.push_back(triangle.mI2);
	}
	return hull;
}

std::vector<ConvexHull> RunVHACD(const FlatMeshData& piece, const Settings& settings, BakeProgress* progress, const std::atomic<bool>* cancel,
                                 uint32_t passIndex, uint32_t passCount)
{
	const VHACDRunPlan plan = PlanVHACDRun(piece, settings);
	const std::vector<float> points = MakeVHACDPoints(piece, plan);
	static_assert(sizeof(Triangle) == 3 * sizeof(uint32_t));
	const uint32_t* indices = piece.Triangles.front().Indices;

	VHACD::IVHACD* decomposer = VHACD::CreateVHACD();
	VHACDProgressCallback callback;
	callback.Progress = progress;
	callback.Cancel = cancel;
	callback.Decomposer = decomposer;
	callback.PassIndex = passIndex;
	callback.PassCount = passCount;
	callback.HullLimit = plan.HullLimit;

	VHACD::IVHACD::Parameters parameters;
	parameters.m_callback = (progress || cancel) ? &callback : nullptr;
	parameters.m_maxConvexHulls = plan.HullLimit;
	parameters.m_resolution = plan.VoxelResolution;
	parameters.m_minimumVolumePercentErrorAllowed = settings.VolumeErrorPct;
	parameters.m_maxRecursionDepth = plan.RecursionDepth;
	parameters.m_shrinkWrap = !plan.Flat;
	parameters.m_fillMode = VHACD::FillMode::FLOOD_FILL;
	parameters.m_maxNumVerticesPerCH = settings.VHACDMaxVerticesPerHull;
	parameters.m_asyncACD = settings.VHACDInternalThreading;
	parameters.m_minEdgeLength = 2;
	parameters.m_findBestPlane = false;

	const bool computed = decomposer->Compute(points.data(), uint32_t(piece.Vertices.size()), indices, uint32_t(piece.Triangles.size()), parameters);
	std::vector<ConvexHull> hulls;
	if (computed && !IsCancelled(cancel))
	{
		const uint32_t count = decomposer->GetNConvexHulls();
		hulls.reserve(count);
		for (uint32_t k = 0; k < count; ++k)
		{
			VHACD::IVHACD::ConvexHull source;
			if (!decomposer->GetConvexHull(k, source))
				continue;
			if (plan.MinHullVolume > 0.0 && source.m_volume < plan.MinHullVolume)
				continue;
			ConvexHull& hull = hulls.emplace_back(ToHull(source));
			PadHull(hull, settings.Padding);
		}
		decomposer->Clean();
	}
	decomposer->Release();

	if (hulls.size() > plan.HullLimit)
		hulls.resize(plan.HullLimit);
	return hulls;
}

} // namespace

VHACDRunPlan PlanVHACDRun(const FlatMeshData& piece, const Settings& settings)
{
	VHACDRunPlan plan;
	plan.HullLimit = HullLimitOf(settings.MaxHulls);
	plan.VoxelResolution = std::clamp(settings.VoxelResolution, 100000u, 64000000u);
	plan.RecursionDepth = std::clamp(settings.MaxRecursionDepth, 1u, 14u);

	const glm::vec3 extents = piece.Vertices.empty() ? glm::vec3(0.0f) : ExtentsOf(piece.Vertices);
	const float largest = std::max({ extents.x, extents.y, extents.z });
	const float smallest = std::min({ extents.x, extents.y, extents.z });
	plan.Thickness = std::max(largest * 0.0001f, 0.000001f);
	plan.Flat = largest > 0.0f && smallest <= plan.Thickness;
	plan.ThinAxis = (extents.x <= extents.y && extents.x <= extents.z) ? 0 : (extents.y <= extents.z ? 1 : 2);
	plan.JitterAmplitude = std::max(largest * 0.000001f, 0.0000001f);

	const double boxVolume = double(extents.x) * double(extents.y) * double(extents.z);
	if (settings.MinOccupancy > 0.0f && boxVolume > 0.0)
	{
		const double root = std::cbrt(double(plan.VoxelResolution));
		double voxels = root * root * root;
		if (!(voxels > 0.0))
			voxels = 1.0;
		plan.MinHullVolume = boxVolume / voxels * double(settings.MinOccupancy);
	}
	return plan;
}

std::vector<float> MakeVHACDPoints(const FlatMeshData& piece, const VHACDRunPlan& plan)
{
	constexpr uint32_t k_AxisConstants[3] = { 0xa341316cu, 0xc8013ea4u, 0xad90777du };
	std::vector<float> points;
	points.reserve(piece.Vertices.size() * 3);
	for (size_t i = 0; i < piece.Vertices.size(); ++i)
	{
		for (int axis = 0; axis < 3; ++axis)
		{
			float value = piece.Vertices[i][axis] + Jitter(uint32_t(i), k_AxisConstants[axis]) * plan.JitterAmplitude;
			if (plan.Flat && axis == plan.ThinAxis)
				value += (i % 2 == 0) ? -plan.Thickness : plan.Thickness;
			points.push_back(value);
		}
	}
	return points;
}

void PrettifyStageText(const char* text, char (&out)[64])
{
	size_t length = 0;
	bool wordStart = true;
	for (; text[length] != '\0' && length < sizeof(out) - 1; ++length)
	{
		const unsigned char c = static_cast<unsigned char>(text[length]);
		if (c == '_')
		{
			out[length] = ' ';
			wordStart = true;
			continue;
		}
		out[length] = static_cast<char>(wordStart ? std::toupper(c) : std::tolower(c));
		wordStart = false;
	}
	out[length] = '\0';
}

std::vector<ConvexHull> BuildVHACDHulls(const FlatMeshData& piece, const Settings& settings, BakeProgress* progress, const std::atomic<bool>* cancel,
                                        uint32_t passIndex, uint32_t passCount)
{
	if (piece.Vertices.empty() || piece.Triangles.empty() || IsCancelled(cancel))
		return {};
	if (AllTrianglesInRange(piece))
		return RunVHACD(piece, settings, progress, cancel, passIndex, passCount);
	const FlatMeshData kept = KeepTrianglesInRange(piece);
	if (kept.Triangles.empty())
		return {};
	return RunVHACD(kept, settings, progress, cancel, passIndex, passCount);
}

} // namespace Vorna::Decomposition
