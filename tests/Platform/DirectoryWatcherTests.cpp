#include "Vorna/Platform/DirectoryWatcher.h"

#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace Vorna {

namespace {

struct Seen
{
	std::string File;
	DirectoryWatchEvent Event;
	bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out)
{
	*out << seen.File << ':' << int(seen.Event);
}

} // namespace

class DirectoryWatcherTest : public TestSupport::TemporaryFolderTest
{
protected:
	std::unique_ptr<DirectoryWatcher> Watch()
	{
		return DirectoryWatcher::Create(m_Root, [this](const std::filesystem::path& path, DirectoryWatchEvent event) {
			std::scoped_lock lock(m_Mutex);
			m_Seen.push_back({ path.filename().string(), event });
		});
	}

	// The events seen once `count` have arrived (or a few seconds have passed).
	std::vector<Seen> WaitFor(size_t count)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		while (std::chrono::steady_clock::now() < deadline)
		{
			{
				std::scoped_lock lock(m_Mutex);
				if (m_Seen.size() >= count)
					return m_Seen;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		std::scoped_lock lock(m_Mutex);
		return m_Seen;
	}

	std::mutex m_Mutex; // guards m_Seen
	std::vector<Seen> m_Seen;
};

TEST_F(DirectoryWatcherTest, ReportsTheFiveKindsOfChangeInOrder)
{
	const std::unique_ptr<DirectoryWatcher> watcher = Watch();
	ASSERT_TRUE(watcher);

	std::ofstream(m_Root / "a.dll").close();                      // added, nothing written
	std::ofstream(m_Root / "a.dll", std::ios::app) << "contents"; // modified
	std::filesystem::rename(m_Root / "a.dll", m_Root / "b.dll");  // renamed old, renamed new
	std::filesystem::remove(m_Root / "b.dll");                    // removed
	std::filesystem::create_directory(m_Root / "Sub");            // folders are not files

	EXPECT_THAT(WaitFor(5), ::testing::ElementsAre(Seen{ "a.dll", DirectoryWatchEvent::Added }, Seen{ "a.dll", DirectoryWatchEvent::Modified },
		Seen{ "a.dll", DirectoryWatchEvent::RenamedOld }, Seen{ "b.dll", DirectoryWatchEvent::RenamedNew }, Seen{ "b.dll", DirectoryWatchEvent::Removed }));
}

TEST_F(DirectoryWatcherTest, NothingIsReportedOnceDestroyedAndAMissingFolderIsRefused)
{
	Watch().reset();
	std::ofstream(m_Root / "late.dll") << "x";
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	EXPECT_TRUE(m_Seen.empty());

	EXPECT_EQ(DirectoryWatcher::Create(m_Root / "Missing", [](const std::filesystem::path&, DirectoryWatchEvent) {}), nullptr);
}

} // namespace Vorna
