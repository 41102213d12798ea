#include "Vorna/Core/Identifier.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Physics/Mujoco/MujocoScenePack.h"
#include "Vorna/Project/Project.h"

#include "Fixtures/Mujoco/MujocoFixtures.h"
#include "Support/FakeAssetManager.h"
#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"

#include <mujoco/mujoco.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace Vorna {

namespace {

namespace fs = std::filesystem;

constexpr uint64_t FnvOffsetBasis = 14695981039346656037ull;

struct ActuatorRow
{
	std::string Name;
	double Min;
	double Max;

	bool operator==(const ActuatorRow&) const = default;
};

std::vector<ActuatorRow> ActuatorRows(const MujocoSceneAsset& asset)
{
	std::vector<ActuatorRow> rows;
	for (const MujocoActuator& actuator : asset.GetActuators())
		rows.push_back({ actuator.Name, actuator.MinValue, actuator.MaxValue });
	return rows;
}

void WriteText(const fs::path& path, const std::string& text)
{
	fs::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary) << text;
}

class MujocoSceneAssetTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		ASSERT_TRUE(TestSupport::WriteMujocoFixtures(m_Root / "robot"));
	}

	void TearDown() override
	{
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	fs::path Fixture(const char* name) const { return m_Root / "robot" / name; }

	static Ref<MujocoSceneAsset> LoadPacked(const fs::path& rootFile)
	{
		std::optional<MujocoScenePack> pack = MujocoScenePack::Gather(rootFile);
		return pack ? std::move(*pack).CreateAsset() : nullptr;
	}

	static uint64_t Hash(const MujocoSceneAsset& asset)
	{
		uint64_t hash = FnvOffsetBasis;
		asset.HashContent(hash);
		return hash;
	}

	static std::string AppLog() { return TestSupport::ReadLogFile("APP.log"); }

	static size_t Count(const std::string& text, const std::string& needle)
	{
		size_t count = 0;
		for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
			++count;
		return count;
	}
};

} // namespace

TEST_F(MujocoSceneAssetTest, QuadrupedLoadsAlikeFromItsFileAndFromAPack)
{
	const fs::path root = Fixture("quadruped.xml");
	std::optional<MujocoScenePack> pack = MujocoScenePack::Gather(root);
	ASSERT_TRUE(pack);
	std::vector<std::string> entryNames;
	for (const MujocoVFS::PackedFileEntry& entry : pack->GetEntries())
		entryNames.push_back(entry.Name);
	std::sort(entryNames.begin(), entryNames.end());
	EXPECT_EQ(entryNames, (std::vector<std::string>{ "meshes/torso.stl", "quadruped.xml" }));

	// The pack's blob is read in memory: the files on disk go before the packed form loads.
	const Ref<MujocoSceneAsset> fromFile = Ref<MujocoSceneAsset>::Create(root);
	const uint64_t fileHash = Hash(*fromFile);
	fs::remove_all(m_Root / "robot");
	const Ref<MujocoSceneAsset> fromPack = std::move(*pack).CreateAsset();

	const std::vector<std::string> expectedNames = {
		"torso", "payload", "fl_hip", "fl_thigh", "fl_calf", "fr_hip", "fr_thigh", "fr_calf", "hl_hip", "hl_thigh", "hl_calf",
		"hr_hip", "hr_thigh", "hr_calf", "imu", "fl_foot", "fr_foot", "hl_foot", "hr_foot",
	};
	const std::vector<ActuatorRow> expectedActuators = {
		{ "fl_hip_pos", -1.5, 1.5 }, { "fl_knee_pos", -2.6, -0.3 }, { "fr_hip_pos", -1.5, 1.5 }, { "fr_knee_pos", -2.6, -0.3 },
		{ "hl_hip_pos", -1.5, 1.5 }, { "hl_knee_pos", -2.6, -0.3 }, { "hr_hip_pos", -1.5, 1.5 }, { "hr_knee_pos", -2.6, -0.3 },
		{ "fl_abduct_motor", -10, 10 }, { "fr_abduct_motor", -10, 10 }, { "hl_abduct_vel", -3, 3 }, { "hr_abduct_vel", -3, 3 },
	};
	for (const Ref<MujocoSceneAsset>& asset : { fromFile, fromPack })
	{
		ASSERT_NE(asset->GetModel(), nullptr);
		EXPECT_EQ(asset->GetModel()->nmesh, 1);
		EXPECT_EQ(asset->GetName(), "quadruped");
		EXPECT_EQ(asset->GetBodyAndSiteNames(), expectedNames);
		EXPECT_EQ(ActuatorRows(*asset), expectedActuators);
	}
	EXPECT_EQ(Hash(*fromPack), fileHash);
}

// The asset survives every failure with no model and says which file failed and why; MuJoCo's
// own text names the file it could not open (ext4 tells names apart by case).
TEST_F(MujocoSceneAssetTest, ScenesThatDoNotLoadReportTheirFileAndMujocosReason)
{
	const std::string quadruped = TestSupport::ReadTextFile(Fixture("quadruped.xml"));
	std::string wrongCaseMesh = quadruped;
	const std::string meshFile = "file=\"torso.stl\"";
	wrongCaseMesh.replace(wrongCaseMesh.find(meshFile), meshFile.size(), "file=\"Torso.stl\"");
	WriteText(Fixture("wrong_case_mesh.xml"), wrongCaseMesh);
	WriteText(Fixture("inc.xml"), "<mujoco><worldbody><body name=\"b\"/></worldbody></mujoco>");
	WriteText(Fixture("wrong_case_include.xml"), "<mujoco><include file=\"Inc.xml\"/></mujoco>");

	struct FailureCase
	{
		const char* File;
		std::vector<std::string> ExpectedLines;
	};
	const std::vector<FailureCase> cases = {
		{ "broken.xml", { "Failed to parse XML into mjSpec while constructing: " + Fixture("broken.xml").string(), "MuJoCo XML Parse Error: XML parse error" } },
		{ "wrong_case_include.xml",
		  { "Failed to parse XML into mjSpec while constructing: " + Fixture("wrong_case_include.xml").string(), "MuJoCo XML Parse Error: XML Error: Error opening file 'Inc.xml'" } },
		{ "wrong_case_mesh.xml",
		  { "Failed to compile MuJoCo model from spec while constructing: " + Fixture("wrong_case_mesh.xml").string(),
		    "MuJoCo Model Compile Error: Error: Error opening file 'meshes/Torso.stl'" } },
	};
	for (const FailureCase& test : cases)
	{
		SCOPED_TRACE(test.File);
		const Ref<MujocoSceneAsset> asset = Ref<MujocoSceneAsset>::Create(Fixture(test.File));

		EXPECT_EQ(asset->GetAssetType(), AssetType::MujocoScene);
		EXPECT_EQ(asset->GetModel(), nullptr);
		EXPECT_EQ(asset->GetActuatorCount(), 0u);
		EXPECT_TRUE(asset->GetBodyAndSiteNames().empty());
		const std::string log = AppLog();
		for (const std::string& line : test.ExpectedLines)
			EXPECT_NE(log.find("[APP] [error] " + line), std::string::npos) << line << "\nin\n" << log;
	}
}

// A file that does not parse never reaches MuJoCo's dependency scan (which would end the
// process): it hashes as its name followed by its own bytes, carriage returns left out.
TEST_F(MujocoSceneAssetTest, AFileThatDoesNotParseHashesAsItsNameAndBytes)
{
	const std::string bytes = "<mujoco>\r\n<worldbody>\r\n<body>\r\n</mujoco>\r\n";
	WriteText(Fixture("typo.xml"), bytes);
	const Ref<MujocoSceneAsset> asset = Ref<MujocoSceneAsset>::Create(Fixture("typo.xml"));

	uint64_t expected = FnvOffsetBasis;
	for (const unsigned char byte : std::string("typo.xml") + bytes)
	{
		if (byte != '\r')
			expected = (expected ^ byte) * 1099511628211ull;
	}
	EXPECT_EQ(Hash(*asset), expected);
}

TEST_F(MujocoSceneAssetTest, GravityCompensationIsStrippedAndReportedOnce)
{
	const Ref<MujocoSceneAsset> quadruped = Ref<MujocoSceneAsset>::Create(Fixture("quadruped.xml"));
	const Ref<MujocoSceneAsset> sphere = Ref<MujocoSceneAsset>::Create(Fixture("sphere.xml"));

	const std::string log = AppLog();
	EXPECT_EQ(Count(log, "[APP] [warning] Stripped gravcomp from 1 bodies in " + Fixture("quadruped.xml").string() +
	                         " (engine handles gravity comp in C++)"),
	          1u);
	EXPECT_EQ(Count(log, "Stripped gravcomp"), 1u) << "the sphere has none to strip";
	const mjModel* model = quadruped->GetModel();
	ASSERT_NE(model, nullptr);
	for (int body = 0; body < model->nbody; ++body)
		EXPECT_EQ(model->body_gravcomp[body], 0.0) << mj_id2name(model, mjOBJ_BODY, body);
}

TEST_F(MujocoSceneAssetTest, NamesAndActuatorsFollowTheModel)
{
	struct SnippetCase
	{
		const char* Name;
		std::string Worldbody;
		std::string Actuators;
		std::vector<std::string> ExpectedNames;
		std::vector<ActuatorRow> ExpectedActuators;
	};
	const std::string hinges = R"(<body name="a"><joint name="j0"/><geom size="0.1"/><body name="b"><joint name="j1"/><geom size="0.1"/></body></body>)";
	const std::vector<SnippetCase> cases = {
		{ "unnamed actuators are numbered; no control limit means -1 to 1", hinges,
		  R"(<motor joint="j0" ctrlrange="-2 2"/><motor joint="j1"/><motor name="named" joint="j1" ctrllimited="false" ctrlrange="-7 7"/>)",
		  { "a", "b" }, { { "Actuator 0", -2, 2 }, { "Actuator 1", -1, 1 }, { "named", -1, 1 } } },
		{ "unnamed bodies and sites are left out, the world never listed",
		  R"(<site name="world_site"/><body name="first"><geom size="0.1"/><site/><body><geom size="0.1"/><site name="tip"/></body></body>)", "",
		  { "first", "world_site", "tip" }, {} },
		{ "a name shared by a body and a site is listed for both", R"(<body name="hand"><geom size="0.1"/><site name="hand"/></body>)", "",
		  { "hand", "hand" }, {} },
	};
	for (const SnippetCase& test : cases)
	{
		SCOPED_TRACE(test.Name);
		WriteText(Fixture("snippet.xml"), "<mujoco><worldbody>" + test.Worldbody + "</worldbody><actuator>" + test.Actuators + "</actuator></mujoco>");
		const Ref<MujocoSceneAsset> asset = Ref<MujocoSceneAsset>::Create(Fixture("snippet.xml"));
		ASSERT_NE(asset->GetModel(), nullptr);

		EXPECT_EQ(asset->GetBodyAndSiteNames(), test.ExpectedNames);
		EXPECT_EQ(ActuatorRows(*asset), test.ExpectedActuators);
		for (size_t i = 0; i < test.ExpectedNames.size(); ++i)
		{
			const auto first = std::find(test.ExpectedNames.begin(), test.ExpectedNames.end(), test.ExpectedNames[i]);
			EXPECT_EQ(asset->GetBodyOrSiteIndex(test.ExpectedNames[i]), first - test.ExpectedNames.begin());
		}
		EXPECT_EQ(asset->GetBodyOrSiteIndex(""), -1);
		EXPECT_EQ(asset->GetBodyOrSiteIndex("world"), -1);
		EXPECT_EQ(asset->GetActuator(asset->GetActuatorCount()), nullptr);
		for (const ActuatorRow& row : test.ExpectedActuators)
		{
			const MujocoActuator* byName = asset->GetActuatorByName(row.Name);
			ASSERT_NE(byName, nullptr) << row.Name;
			EXPECT_EQ(asset->GetActuator(uint32_t(byName->ID)), byName);
		}
	}
}

TEST_F(MujocoSceneAssetTest, ContentHashFollowsTheFilesNotTheirPlaceOrLineEnds)
{
	const uint64_t original = Hash(*Ref<MujocoSceneAsset>::Create(Fixture("quadruped.xml")));

	struct HashCase
	{
		const char* Name;
		std::function<Ref<MujocoSceneAsset>()> Load;
		bool SameAsOriginal;
	};
	const std::vector<HashCase> cases = {
		{ "the project copied to another folder", [&] {
			 fs::create_directories(m_Root / "elsewhere");
			 fs::copy(m_Root / "robot", m_Root / "elsewhere" / "robot", fs::copy_options::recursive);
			 return Ref<MujocoSceneAsset>::Create(m_Root / "elsewhere" / "robot" / "quadruped.xml");
		 },
		  true },
		{ "the MJCF saved with CR-LF line ends", [&] {
			 fs::copy(m_Root / "robot", m_Root / "crlf", fs::copy_options::recursive);
			 std::string text = TestSupport::ReadTextFile(Fixture("quadruped.xml"));
			 std::string crlf;
			 for (const char c : text)
				 crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
			 WriteText(m_Root / "crlf" / "quadruped.xml", crlf);
			 return Ref<MujocoSceneAsset>::Create(m_Root / "crlf" / "quadruped.xml");
		 },
		  true },
		{ "the packed form of the same files", [&] { return LoadPacked(Fixture("quadruped.xml")); }, true },
		{ "a packed asset without entries, which hashes its file", [&] { return Ref<MujocoSceneAsset>::Create(Fixture("quadruped.xml"), std::vector<MujocoVFS::PackedFileEntry>{}, Buffer()); },
		  true },
		{ "one byte of the mesh changed", [&] {
			 fs::copy(m_Root / "robot", m_Root / "edited", fs::copy_options::recursive);
			 std::fstream mesh(m_Root / "edited" / "meshes" / "torso.stl", std::ios::in | std::ios::out | std::ios::binary);
			 mesh.seekp(200);
			 mesh.put('\x7f');
			 mesh.close();
			 return Ref<MujocoSceneAsset>::Create(m_Root / "edited" / "quadruped.xml");
		 },
		  false },
	};
	for (const HashCase& test : cases)
	{
		SCOPED_TRACE(test.Name);
		const Ref<MujocoSceneAsset> asset = test.Load();
		ASSERT_TRUE(asset);
		EXPECT_EQ(Hash(*asset) == original, test.SameAsOriginal);
	}
}

TEST_F(MujocoSceneAssetTest, FrameRotationsTurnMujocoZUpIntoEngineYUp)
{
	const Ref<MujocoSceneAsset> asset = Ref<MujocoSceneAsset>::Create(Fixture("sphere.xml"));
	auto expectNear = [](const glm::vec3& actual, const glm::vec3& expected) {
		EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-6f) << actual.x << " " << actual.y << " " << actual.z;
	};

	expectNear(asset->GetMujocoToEngineRotation() * glm::vec3(0, 0, 1), { 0, 1, 0 });
	expectNear(asset->GetMujocoToEngineRotation() * glm::vec3(0, 1, 0), { 0, 0, -1 });
	expectNear(asset->GetEngineToMujocoRotation() * glm::vec3(0, 1, 0), { 0, 0, 1 });

	asset->SetConvertZUpToYUp(false);
	EXPECT_EQ(asset->GetMujocoToEngineRotation(), glm::quat(1, 0, 0, 0));
	EXPECT_EQ(asset->GetEngineToMujocoRotation(), glm::quat(1, 0, 0, 0));
	asset->SetConvertZUpToYUp(true);
	expectNear(asset->GetMujocoToEngineRotation() * glm::vec3(0, 0, 1), { 0, 1, 0 });
}

class MujocoSceneAssetMeshCacheTest : public MujocoSceneAssetTest
{
protected:
	void SetUp() override
	{
		MujocoSceneAssetTest::SetUp();
		m_Assets = Ref<TestSupport::FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Assets);
		m_Scene = Ref<MujocoSceneAsset>::Create(Fixture("sphere.xml"));
	}

	void TearDown() override
	{
		m_Scene = nullptr;
		Project::SetActiveState(nullptr, nullptr);
		MujocoSceneAssetTest::TearDown();
	}

	// A mesh factory that counts its calls and registers a memory-only asset per call.
	UUID MakeMesh()
	{
		++m_Made;
		auto mesh = Ref<Asset>::Create();
		mesh->Handle = UUID();
		m_Assets->AddMemoryOnlyAsset(mesh);
		return mesh->Handle;
	}

	Ref<TestSupport::FakeAssetManager> m_Assets;
	Ref<MujocoSceneAsset> m_Scene;
	std::atomic<int> m_Made = 0;
};

TEST_F(MujocoSceneAssetMeshCacheTest, TwoInstantiationsAskingForOneMeshMakeItOnce)
{
	auto slowFactory = [this] {
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
		return MakeMesh();
	};
	std::atomic<bool> go = false;
	UUID first = 0, second = 0;
	std::thread a([&] {
		while (!go) {}
		first = m_Scene->GetOrCreateMesh("ball_geom", slowFactory);
	});
	std::thread b([&] {
		while (!go) {}
		second = m_Scene->GetOrCreateMesh("ball_geom", slowFactory);
	});
	go = true;
	a.join();
	b.join();

	EXPECT_EQ(m_Made, 1);
	EXPECT_NE(uint64_t(first), 0u);
	EXPECT_EQ(uint64_t(first), uint64_t(second));
}

TEST_F(MujocoSceneAssetMeshCacheTest, KeysAreWholeNamesAndFailedMeshesAreRetried)
{
	// Two geom names whose 32-bit identifier hashes collide still get a mesh each.
	ASSERT_EQ(Identifier::Hash("mesh_geom_1422789"), Identifier::Hash("mesh_geom_1639192"));
	const UUID a = m_Scene->GetOrCreateMesh("mesh_geom_1422789", [this] { return MakeMesh(); });
	const UUID b = m_Scene->GetOrCreateMesh("mesh_geom_1639192", [this] { return MakeMesh(); });
	EXPECT_NE(uint64_t(a), uint64_t(b));
	EXPECT_EQ(uint64_t(m_Scene->GetOrCreateMesh("mesh_geom_1422789", [this] { return MakeMesh(); })), uint64_t(a));
	EXPECT_EQ(m_Made, 2);

	EXPECT_EQ(uint64_t(m_Scene->GetOrCreateMesh("unmade", [] { return UUID(0); })), 0u);
	EXPECT_NE(uint64_t(m_Scene->GetOrCreateMesh("unmade", [this] { return MakeMesh(); })), 0u);
	EXPECT_EQ(m_Made, 3);
}

TEST_F(MujocoSceneAssetMeshCacheTest, DestroyingTheSceneAssetUnloadsItsMeshes)
{
	const UUID mesh = m_Scene->GetOrCreateMesh("ball_geom", [this] { return MakeMesh(); });
	ASSERT_TRUE(m_Assets->IsMemoryAsset(mesh));

	m_Scene = nullptr;

	EXPECT_FALSE(m_Assets->IsMemoryAsset(mesh));
}

} // namespace Vorna
