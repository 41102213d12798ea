#include "Vorna/Physics/Bullet/BulletCaptureManager.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace Vorna {

using PhysicsCaptureManagerTest = TestSupport::TemporaryFolderTest;

TEST_F(PhysicsCaptureManagerTest, ListsTheFolderOnceAndForgetsOrDeletesOnRequest)
{
	const auto now = std::filesystem::file_time_type::clock::now();
	const std::filesystem::path older = m_Root / "a.jolt", newest = m_Root / "b.jolt", folder = m_Root / "old run";
	std::ofstream(older) << "x";
	std::ofstream(newest) << "y";
	std::filesystem::create_directory(folder);
	std::filesystem::last_write_time(older, now - std::chrono::hours(2));
	std::filesystem::last_write_time(folder, now - std::chrono::hours(1));
	std::filesystem::last_write_time(newest, now);

	BulletCaptureManager manager(m_Root);
	EXPECT_FALSE(manager.IsCapturing());
	EXPECT_EQ(manager.GetCaptures().size(), 3u) << "a sub-folder is listed like a file";
	EXPECT_EQ(manager.GetLatestCapture(), newest);

	std::vector<std::filesystem::path> captures = manager.GetCaptures();
	manager.RemoveCapture(m_Root / "missing");
	EXPECT_EQ(manager.GetCaptures(), captures);
	manager.RemoveCapture(older);
	EXPECT_EQ(manager.GetCaptures().size(), 2u);
	manager.ClearCaptures();
	EXPECT_TRUE(manager.GetCaptures().empty());
	EXPECT_TRUE(manager.GetLatestCapture().empty());
	EXPECT_TRUE(std::filesystem::exists(older)) << "clearing keeps the files";

	BulletCaptureManager again(m_Root);
	again.DeleteAllCaptures();
	EXPECT_FALSE(std::filesystem::exists(older));
	EXPECT_FALSE(std::filesystem::exists(newest));
	EXPECT_TRUE(again.GetCaptures().empty());

	BulletCaptureManager missing(m_Root / "nowhere");
	EXPECT_TRUE(missing.GetCaptures().empty());
	missing.OpenCapture(m_Root / "nowhere" / "x.jolt"); // a file that does not exist: nothing happens
}

// A path listed twice (the panel may list a file again) is removed twice over.
TEST_F(PhysicsCaptureManagerTest, RemovingAPathListedTwiceRemovesBoth)
{
	struct TwiceListed : BulletCaptureManager
	{
		explicit TwiceListed(const std::filesystem::path& root) : BulletCaptureManager(root) { m_Captures.push_back(m_Captures.front()); }
	};
	std::ofstream(m_Root / "one.jolt") << "1";
	std::ofstream(m_Root / "two.jolt") << "2";
	TwiceListed manager(m_Root);
	ASSERT_EQ(manager.GetCaptures().size(), 3u);
	const std::filesystem::path twice = manager.GetCaptures().front();
	manager.RemoveCapture(twice);
	ASSERT_EQ(manager.GetCaptures().size(), 1u);
	EXPECT_NE(manager.GetCaptures().front(), twice);
}

// The viewer gets the capture's whole path as one argument, spaces and all.
TEST_F(PhysicsCaptureManagerTest, OpeningACaptureHandsTheViewerItsPath)
{
	const std::filesystem::path viewer = m_Root / "PindoEditor" / "Tools" / "JoltViewer" / "JoltViewer";
	std::filesystem::create_directories(viewer.parent_path());
	std::ofstream(viewer) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened.tmp\" && mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened\"\n";
	std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
	const std::filesystem::path capture = m_Root / "my captures" / "run 1.jolt";
	std::filesystem::create_directories(capture.parent_path());
	std::ofstream(capture) << "frames";

	const char* saved = std::getenv("OVERRIDE_SOLUTION_DIR");
	const std::string previous = saved ? saved : "";
	setenv("OVERRIDE_SOLUTION_DIR", m_Root.c_str(), 1);
	BulletCaptureManager(capture.parent_path()).OpenCapture(capture);
	if (saved)
		setenv("OVERRIDE_SOLUTION_DIR", previous.c_str(), 1);
	else
		unsetenv("OVERRIDE_SOLUTION_DIR");

	const std::filesystem::path opened = viewer.parent_path() / "opened";
	for (int i = 0; i < 500 && !std::filesystem::exists(opened); ++i)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	std::ifstream in(opened);
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), capture.string());
}

TEST(PhysicsCaptureFolderTest, LivesUnderXdgDataHome)
{
	const char* saved = std::getenv("XDG_DATA_HOME");
	const std::string previous = saved ? saved : "";
	setenv("XDG_DATA_HOME", "/tmp/data-home", 1);
	EXPECT_EQ(PhysicsCaptureManager::GetDefaultCaptureDirectory(), std::filesystem::path("/tmp/data-home/PindoEditor/PhysicsCaptures/Jolt"));
	if (saved)
		setenv("XDG_DATA_HOME", previous.c_str(), 1);
	else
		unsetenv("XDG_DATA_HOME");
}

} // namespace Vorna
