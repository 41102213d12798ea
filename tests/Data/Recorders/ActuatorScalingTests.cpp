#include "Vorna/Data/Recorders/ActuatorScaling.h"

#include "Vorna/Core/Log.h"

#include "Support/TestFiles.h"

#include <mujoco/mujoco.h>

#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <array>
#include <memory>
#include <string>

namespace Vorna::Data {

namespace {

// One actuator per case below. Joints in order: hinge 0 (limited), loose 1 (unlimited hinge),
// ball 2, slide 3 (limited), passive 4, free 5.
constexpr const char* ScalingModel = R"(
<mujoco>
  <compiler angle="radian"/>
  <worldbody>
    <body name="a" pos="0 0 1">
      <joint name="hinge" type="hinge" axis="0 1 0" range="-3.14 3.14"/>
      <geom size="0.1"/>
      <site name="s1" pos="0 0 0.1"/>
      <body name="b" pos="0 0 -0.3">
        <joint name="loose" type="hinge" axis="0 1 0" limited="false"/>
        <geom size="0.1"/>
        <site name="s2" pos="0 0 0.1"/>
        <body name="c" pos="0 0 -0.3">
          <joint name="ball" type="ball"/>
          <geom size="0.1"/>
          <body name="d" pos="0 0 -0.3">
            <joint name="slide" type="slide" axis="1 0 0" range="0 0.5"/>
            <joint name="passive" type="hinge" axis="1 0 0"/>
            <geom size="0.1"/>
          </body>
        </body>
      </body>
    </body>
    <body name="floater" pos="2 0 1">
      <freejoint name="free"/>
      <geom size="0.1"/>
    </body>
  </worldbody>
  <tendon>
    <spatial name="cable"><site site="s1"/><site site="s2"/></spatial>
    <fixed name="coupled"><joint joint="slide" coef="1"/></fixed>
  </tendon>
  <actuator>
    <position name="hinge_servo" joint="hinge" ctrlrange="-1 1"/>
    <motor name="no_ctrl_limits" joint="hinge"/>
    <motor name="zero_range" joint="hinge" ctrlrange="0 1"/>
    <motor name="tiny_range" joint="hinge" ctrlrange="0 1"/>
    <motor name="loose_motor" joint="loose" ctrlrange="-1 1"/>
    <motor name="ball_motor" joint="ball" gear="1 0 0" ctrlrange="-1 1"/>
    <motor name="free_motor" joint="free" gear="1 0 0 0 0 0" ctrlrange="-1 1"/>
    <position name="slide_by_tendon" tendon="coupled" ctrlrange="-1 1"/>
    <motor name="cable_motor" tendon="cable" ctrlrange="-1 1"/>
    <motor name="site_motor" site="s1" gear="1 0 0 0 0 0" ctrlrange="-1 1"/>
  </actuator>
</mujoco>
)";

struct ModelDeleter
{
	void operator()(mjModel* model) const { mj_deleteModel(model); }
};
using ModelPtr = std::unique_ptr<mjModel, ModelDeleter>;

// The model compiled, with the control ranges MuJoCo's compiler would refuse set afterwards:
// [0, 0] and a range exactly 1e-6 wide.
ModelPtr CompileScalingModel()
{
	std::array<char, 1000> error{};
	mjSpec* spec = mj_parseXMLString(ScalingModel, nullptr, error.data(), int(error.size()));
	EXPECT_TRUE(spec) << error.data();
	if (!spec)
		return nullptr;
	ModelPtr model(mj_compile(spec, nullptr));
	mj_deleteSpec(spec);
	EXPECT_TRUE(model);
	if (!model)
		return nullptr;
	auto setRange = [&](const char* actuator, double lo, double hi) {
		const int id = mj_name2id(model.get(), mjOBJ_ACTUATOR, actuator);
		model->actuator_ctrlrange[2 * id] = lo;
		model->actuator_ctrlrange[2 * id + 1] = hi;
	};
	setRange("zero_range", 0.0, 0.0);
	setRange("tiny_range", 0.0, double(1e-6f));
	return model;
}

struct ScaleCase
{
	const char* Actuator;
	int32_t DrivenJoint; // -1: none
	ActuatorScale Scale;
};

} // namespace

TEST(ActuatorScalingTest, OnlyLimitedControlOnALimitedSlideOrHingeMapsOntoTheJoint)
{
	ModelPtr model = CompileScalingModel();
	ASSERT_TRUE(model);
	const std::array<ScaleCase, 10> cases = { {
		{ "hinge_servo", 0, { true, -1.0f, 1.0f, -3.14f, 3.14f } },
		{ "no_ctrl_limits", 0, {} },
		{ "zero_range", 0, {} },
		{ "tiny_range", 0, {} },
		{ "loose_motor", 1, {} },        // the joint has no limits
		{ "ball_motor", 2, {} },         // ball and free joints never map
		{ "free_motor", 5, {} },
		{ "slide_by_tendon", 3, { true, -1.0f, 1.0f, 0.0f, 0.5f } },
		{ "cable_motor", -1, {} },       // a tendon of sites drives no joint
		{ "site_motor", -1, {} },        // nor does a site transmission
	} };

	const std::vector<ActuatorScale> scales = Utils::BuildActuatorScales(model.get());
	ASSERT_EQ(scales.size(), cases.size());
	for (const ScaleCase& c : cases)
	{
		const int id = mj_name2id(model.get(), mjOBJ_ACTUATOR, c.Actuator);
		ASSERT_GE(id, 0) << c.Actuator;
		const ActuatorScale& scale = scales[size_t(id)];
		EXPECT_EQ(Utils::GetDrivenJointId(model.get(), id), c.DrivenJoint) << c.Actuator;
		EXPECT_EQ(scale.Valid, c.Scale.Valid) << c.Actuator;
		EXPECT_EQ(scale.CtrlMin, c.Scale.CtrlMin) << c.Actuator;
		EXPECT_EQ(scale.CtrlMax, c.Scale.CtrlMax) << c.Actuator;
		EXPECT_EQ(scale.JointMin, c.Scale.JointMin) << c.Actuator;
		EXPECT_EQ(scale.JointMax, c.Scale.JointMax) << c.Actuator;
	}

	// Every driven joint is flagged, whatever its scale; the passive one is not.
	EXPECT_EQ(Utils::IdentifyActuatedJoints(model.get()), (std::vector<bool>{ true, true, true, true, false, true }));
}

TEST(ActuatorScalingTest, TendonsLeadToTheirFirstJointWrap)
{
	ModelPtr model = CompileScalingModel();
	ASSERT_TRUE(model);
	const int cable = mj_name2id(model.get(), mjOBJ_TENDON, "cable");
	const int coupled = mj_name2id(model.get(), mjOBJ_TENDON, "coupled");
	EXPECT_EQ(Utils::GetWrappedJointId(model.get(), coupled), 3);
	EXPECT_EQ(Utils::GetWrappedJointId(model.get(), cable), -1);
	EXPECT_EQ(Utils::GetWrappedJointId(model.get(), -1), -1);
	EXPECT_EQ(Utils::GetWrappedJointId(model.get(), model->ntendon), -1);
	EXPECT_EQ(Utils::GetWrappedJointId(nullptr, 0), -1);

	// A site first, then a joint: the joint. A joint wrap naming no joint is passed over.
	const int second = model->tendon_adr[cable] + 1;
	model->wrap_type[second] = mjWRAP_JOINT;
	model->wrap_objid[second] = 4;
	EXPECT_EQ(Utils::GetWrappedJointId(model.get(), cable), 4);
	model->wrap_objid[second] = model->njnt;
	EXPECT_EQ(Utils::GetWrappedJointId(model.get(), cable), -1);
}

TEST(ActuatorScalingTest, ValuesAreClampedAndMappedLinearlyInSinglePrecision)
{
	const ActuatorScale hinge{ true, -1.0f, 1.0f, -3.14f, 3.14f };
	EXPECT_FLOAT_EQ(Utils::RescaleActuatorValue(0.5f, hinge), 1.57f);
	EXPECT_FLOAT_EQ(Utils::RescaleActuatorValue(2.0f, hinge), 3.14f) << "clamped to the control range first";
	EXPECT_FLOAT_EQ(Utils::RescaleActuatorValue(-5.0f, hinge), -3.14f);
	EXPECT_EQ(Utils::RescaleActuatorValue(7.25f, ActuatorScale{}), 7.25f) << "an invalid scale leaves the value as it is";

	EXPECT_FALSE(Utils::IsValidRange(0.0f, 1e-6f)) << "exactly 1e-6 wide";
	EXPECT_TRUE(Utils::IsValidRange(0.0f, 2e-6f));
	EXPECT_FALSE(Utils::IsValidRange(1.0f, -1.0f));
}

TEST(ActuatorScalingTest, NoModelGivesNothingAndWarns)
{
	Log::Init();
	EXPECT_TRUE(Utils::BuildActuatorScales(nullptr).empty());
	EXPECT_TRUE(Utils::IdentifyActuatedJoints(nullptr).empty());
	Log::GetCoreLogger()->flush();
	EXPECT_NE(TestSupport::ReadTextFile(Log::GetLogsDirectory() / "VORNA.log").find("DataOrchestrator: No mujoco model found"), std::string::npos);
	Log::Shutdown();
}

} // namespace Vorna::Data
