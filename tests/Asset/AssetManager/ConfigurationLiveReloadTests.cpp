#include "Asset/AssetManager/EditorAssetTestProject.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Audio/SoundConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace Vorna {

namespace {

class ConfigurationLiveReloadTest : public TestSupport::EditorAssetProjectTest
{
};

std::string SoundConfigText(float volume, float minGain)
{
	return "VolumeMultiplier: " + std::to_string(volume) + "\nSpatialization:\n  Enabled: true\n  MinGain: " + std::to_string(minGain) + "\n";
}

} // namespace

// Another thread reads a loaded configuration while its file is rewritten and reloaded on the
// asset thread: the reload builds its own object there, and the main thread copies the values
// into the live object at the next sync, so readers never race with the loader.
TEST_F(ConfigurationLiveReloadTest, ReloadOfALoadedSoundConfigurationIsTakenInAtTheSync)
{
	WriteAsset("Audio/Engine.vsoundc", SoundConfigText(0.5f, 0.25f));
	OpenProject();
	const AssetHandle handle = m_Manager->GetAssetHandleFromFilePath("Audio/Engine.vsoundc");
	ASSERT_NE(handle, 0u);
	const Ref<SoundConfig> live = AssetManager::GetAsset<SoundConfig>(handle);
	ASSERT_TRUE(live);
	ASSERT_FLOAT_EQ(live->VolumeMultiplier, 0.5f);
	RunFrame(); // the asset thread's monitor now watches the file

	std::atomic<bool> reading = true;
	std::atomic<int> reads = 0;
	std::thread reader([&] {
		float sum = 0.0f;
		while (reading)
		{
			sum += live->VolumeMultiplier + live->Spatialization->MinGain;
			reads++;
		}
		EXPECT_GE(sum, 0.0f);
	});

	EditAsset("Audio/Engine.vsoundc", SoundConfigText(0.75f, 0.5f), 10);
	// Wait until the asset thread has the reload ready, without taking it in.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (!m_Manager->HasPendingLoads() && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	std::this_thread::sleep_for(std::chrono::milliseconds(300));
	EXPECT_FLOAT_EQ(live->VolumeMultiplier, 0.5f) << "nothing changes before the sync";
	reading = false;
	reader.join();
	EXPECT_GT(reads, 0);

	ASSERT_TRUE(RunFramesUntil([&] { return live->VolumeMultiplier == 0.75f; })) << LogText();
	EXPECT_FLOAT_EQ(live->Spatialization->MinGain, 0.5f);
	EXPECT_EQ(AssetManager::GetAsset<SoundConfig>(handle), live) << "holders keep the one object";

	// A reload that fails changes nothing.
	EditAsset("Audio/Engine.vsoundc", "", 20);
	RunFramesFor(std::chrono::milliseconds(500));
	EXPECT_FLOAT_EQ(live->VolumeMultiplier, 0.75f);
	EXPECT_EQ(AssetManager::GetAsset<SoundConfig>(handle), live);
}

} // namespace Vorna
