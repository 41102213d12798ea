#include "Vorna/Renderer/PackedVertex.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace Vorna {

namespace {

struct PackCase
{
	std::string Name;
	glm::vec3 Normal, Tangent, Binormal;
	std::array<int16_t, 4> Expected; // x, y, z, w
};

} // namespace

// Quaternions worked out by hand from the frame's rotation matrix (columns tangent, normal x
// tangent, normal); 0.70710677 * 32767 truncates to 23169.
TEST(PackedVertexTest, TangentFramesPackToTheirQuaternions)
{
	const std::vector<PackCase> cases = {
		{ "identity frame", { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 0, 32767 } },
		{ "left-handed identity frame", { 0, 0, 1 }, { 1, 0, 0 }, { 0, -1, 0 }, { 0, 0, 0, -32767 } },
		{ "normal +Y: a quarter turn about -X", { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, -1 }, { -23169, 0, 0, 23169 } },
		{ "no tangent: one perpendicular to the normal", { 0, 0, 2 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0, 32767 } },
		{ "no bitangent: right-handed", { 0, 0, 1 }, { 3, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0, 32767 } },
		// A half turn about Z has w = 0: it is raised to 1/32767 so the handedness survives.
		{ "half turn, right-handed", { 0, 0, 1 }, { -1, 0, 0 }, { 0, -1, 0 }, { 0, 0, 32767, 1 } },
		{ "half turn, left-handed", { 0, 0, 1 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, 0, -32767, -1 } },
		// A normal without a direction has no frame: the identity stands in, with no NaN converted.
		{ "zero normal", { 0, 0, 0 }, { 1, 0, 0 }, { 0, -1, 0 }, { 0, 0, 0, 32767 } },
		{ "NaN normal", { std::nanf(""), 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 0, 32767 } },
		{ "infinite normal", { std::numeric_limits<float>::infinity(), 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 0, 0, 0, 32767 } },
	};
	for (const PackCase& c : cases)
	{
		Vertex vertex;
		vertex.Position = { 1.0f, 2.0f, 3.0f };
		vertex.Normal = c.Normal;
		vertex.Tangent = c.Tangent;
		vertex.Binormal = c.Binormal;
		vertex.Texcoord = { 0.25f, 0.75f };
		const PackedVertex packed(vertex);
		EXPECT_EQ((std::array<int16_t, 4>{ packed.TangentFrame[0], packed.TangentFrame[1], packed.TangentFrame[2], packed.TangentFrame[3] }), c.Expected)
			<< c.Name;
		EXPECT_EQ(packed.Position, vertex.Position) << c.Name;
		EXPECT_EQ(packed.TexCoord, vertex.Texcoord) << c.Name;
	}
}

TEST(PackedVertexTest, MatrixToQuatTakesEachBranch)
{
	// Half turns about X, Y and Z land in the three non-trace branches.
	EXPECT_EQ(PackedVertex::MatrixToQuat(glm::mat3({ 1, 0, 0 }, { 0, -1, 0 }, { 0, 0, -1 })), glm::quat(0, 1, 0, 0));
	EXPECT_EQ(PackedVertex::MatrixToQuat(glm::mat3({ -1, 0, 0 }, { 0, 1, 0 }, { 0, 0, -1 })), glm::quat(0, 0, 1, 0));
	EXPECT_EQ(PackedVertex::MatrixToQuat(glm::mat3({ -1, 0, 0 }, { 0, -1, 0 }, { 0, 0, 1 })), glm::quat(0, 0, 0, 1));
	EXPECT_EQ(PackedVertex::MatrixToQuat(glm::mat3(1.0f)), glm::quat(1, 0, 0, 0));
}

} // namespace Vorna
