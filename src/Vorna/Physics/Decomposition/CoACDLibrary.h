#pragma once

#include <cstdint>

// CoACD's C entry, as its package's own wrapper declares it (the package ships no header). The
// library is loaded at run time, never linked: it carries its own static C++ runtime, which would
// otherwise interpose on the process's.
namespace Vorna::Decomposition {

struct CoACDMesh
{
	double* Vertices = nullptr;  // three per vertex
	uint64_t VertexCount = 0;
	int* Triangles = nullptr;    // three per triangle
	uint64_t TriangleCount = 0;
};

struct CoACDMeshArray
{
	CoACDMesh* Meshes = nullptr;
	uint64_t MeshCount = 0;
};

// Modes of CoACD_run's integer arguments.
inline constexpr int k_CoACDPreprocessAuto = 0;
inline constexpr int k_CoACDApproximateConvexHulls = 0;

using CoACDRunFunction = CoACDMeshArray (*)(const CoACDMesh* mesh, double threshold, int maxConvexHull, int preprocessMode,
                                            int preprocessResolution, int resolution, int mctsNodes, int mctsIterations, int mctsMaxDepth,
                                            bool pca, bool merge, bool decimate, int maxConvexHullVertex, bool extrude, double extrudeMargin,
                                            int approximationMode, unsigned seed, bool realMetric);
using CoACDFreeFunction = void (*)(CoACDMeshArray meshes);

struct CoACDEntry
{
	CoACDRunFunction Run = nullptr;
	CoACDFreeFunction Free = nullptr;
};

// The installed entry, else CoACD's library, loaded once (its log level set to "error"); null when
// the library cannot be loaded (logged once). Any thread.
const CoACDEntry* GetCoACDEntry();

// Installs `entry` in place of the library (not owned; null puts the library back) and returns the
// one it replaces. For tests and benchmarks; not while bakes run.
const CoACDEntry* SetCoACDEntry(const CoACDEntry* entry);

} // namespace Vorna::Decomposition
