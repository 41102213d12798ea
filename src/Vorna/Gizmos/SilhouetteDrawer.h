#pragma once

#include <glm/glm.hpp>

#include <vector>

struct ImDrawList;

namespace Vorna::Gizmos {

struct Camera;

// Fills the screen outline of a 3D point set (a cone or cube head) as one convex polygon. Its
// buffers keep their capacity between calls.
class SilhouetteDrawer
{
public:
	// Projects the points, builds their convex hull and fills it; nothing with fewer than 3
	// projecting points or a degenerate hull.
	void Draw(ImDrawList* drawList, const Camera& camera, const std::vector<glm::vec3>& points, glm::vec4 color);

	// The convex hull of `Projected` into `Hull`, counter-clockwise in screen terms, collinear points dropped.
	void ConvexHull2D();

	std::vector<glm::vec2> Projected;
	std::vector<glm::vec2> Hull;
};

} // namespace Vorna::Gizmos
