#include <mujoco/mujoco.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string_view>

namespace
{
// A fixed pedestal and a free box far enough apart that nothing collides while the box falls.
constexpr const char* TwoBodyModel = R"(
<mujoco model="drop">
  <option timestep="0.002" gravity="0 0 -9.81"/>
  <worldbody>
    <body name="pedestal" pos="2 0 0.5">
      <geom type="box" size="0.2 0.2 0.5"/>
    </body>
    <body name="box" pos="0 0 1">
      <freejoint/>
      <geom type="box" size="0.1 0.1 0.1" mass="1"/>
    </body>
  </worldbody>
</mujoco>
)";

struct SpecDeleter { void operator()(mjSpec* s) const { mj_deleteSpec(s); } };
struct ModelDeleter { void operator()(mjModel* m) const { mj_deleteModel(m); } };
struct DataDeleter { void operator()(mjData* d) const { mj_deleteData(d); } };

int g_PluginsLoaded = 0;
void CountPlugins(const char*, int, int count) { g_PluginsLoaded += count; }
} // namespace

TEST(MujocoTests, LibraryMatchesHeaders)
{
    // A header/library mismatch corrupts struct layouts silently; catch it before anything else.
    EXPECT_EQ(mj_version(), mjVERSION_HEADER);
    EXPECT_STREQ(mj_versionString(), "3.7.0");
}

TEST(MujocoTests, FreeBodyFallsUnderGravity)
{
    std::array<char, 1024> error{};
    std::unique_ptr<mjSpec, SpecDeleter> spec(mj_parseXMLString(TwoBodyModel, nullptr, error.data(),
                                                                static_cast<int>(error.size())));
    ASSERT_NE(spec, nullptr) << error.data();
    std::unique_ptr<mjModel, ModelDeleter> model(mj_compile(spec.get(), nullptr));
    ASSERT_NE(model, nullptr) << mjs_getError(spec.get());
    std::unique_ptr<mjData, DataDeleter> data(mj_makeData(model.get()));
    ASSERT_NE(data, nullptr);

    const int box = mj_name2id(model.get(), mjOBJ_BODY, "box");
    const int pedestal = mj_name2id(model.get(), mjOBJ_BODY, "pedestal");
    ASSERT_GE(box, 0);
    ASSERT_GE(pedestal, 0);
    EXPECT_EQ(model->nbody, 3); // the world body counts too

    mj_forward(model.get(), data.get());
    const double startZ = data->xpos[3 * box + 2];
    const double pedestalZ = data->xpos[3 * pedestal + 2];

    constexpr int Steps = 100;
    for (int i = 0; i < Steps; ++i)
        mj_step(model.get(), data.get());

    const double t = data->time;
    EXPECT_NEAR(t, Steps * 0.002, 1e-12);
    const double drop = startZ - data->xpos[3 * box + 2];
    // Semi-implicit Euler drops g*h^2*n(n+1)/2, about 1% more than 0.5*g*t^2 at n = 100.
    EXPECT_NEAR(drop, 0.5 * 9.81 * t * t, 0.01 * 0.5 * 9.81 * t * t + 1e-6);
    EXPECT_NEAR(data->qvel[2], -9.81 * t, 1e-9);
    EXPECT_DOUBLE_EQ(data->xpos[3 * pedestal + 2], pedestalZ);
}

TEST(MujocoTests, BundledPluginsLoad)
{
    // The engine registers the wheel's SDF plugins from this folder; they link to libmujoco by
    // SONAME and must bind to the copy already loaded.
    g_PluginsLoaded = 0;
    mj_loadAllPluginLibraries(VORNA_TEST_MUJOCO_PLUGIN_DIR, CountPlugins);
    EXPECT_GT(g_PluginsLoaded, 0);
    int slot = -1;
    EXPECT_NE(mjp_getPlugin("mujoco.sdf.torus", &slot), nullptr);
    EXPECT_GE(slot, 0);
}
