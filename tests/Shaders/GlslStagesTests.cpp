#include "GlslStages.h"

#include <gtest/gtest.h>

namespace Vorna::ShaderPacker {
namespace {

TEST(GlslStages, SharedHeadGoesToEveryStageAndLinesKeepTheirNumbers)
{
	const std::string source = "#version 450\n"
							   "const float c_Shared = 1.0;\n"
							   "#pragma stage fragment\n"
							   "layout(location = 0) out vec4 o_Color;\n"
							   "void main() { o_Color = vec4(c_Shared); }\n"
							   "  #  pragma   stage vertex\n"
							   "void main() { gl_Position = vec4(c_Shared); }\n";
	std::vector<GlslStage> stages;
	std::string error;
	ASSERT_TRUE(SplitGlslStages(source, stages, error)) << error;
	ASSERT_EQ(stages.size(), 2u);
	// Stage order, not file order.
	EXPECT_EQ(stages[0].Stage, RHI::ShaderType::Vertex);
	EXPECT_EQ(stages[0].Source, "#version 450\nconst float c_Shared = 1.0;\n\n\n\n\nvoid main() { gl_Position = vec4(c_Shared); }\n\n");
	EXPECT_EQ(stages[1].Stage, RHI::ShaderType::Pixel);
	EXPECT_EQ(stages[1].Source,
		"#version 450\nconst float c_Shared = 1.0;\n\nlayout(location = 0) out vec4 o_Color;\nvoid main() { o_Color = vec4(c_Shared); }\n\n\n\n");
}

TEST(GlslStages, StageWithOnlyCommentsHasNoCode)
{
	std::vector<GlslStage> stages;
	std::string error;
	EXPECT_FALSE(SplitGlslStages("#version 450\n#pragma stage vertex\n/* later\n   maybe */ // soon\n\n#pragma stage fragment\nvoid main() {}\n", stages, error));
	EXPECT_EQ(error, "line 2: stage 'vert' has no code");
}

} // namespace
} // namespace Vorna::ShaderPacker
