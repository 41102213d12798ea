#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include "SceneFixture.h"
#include "Support/TestFiles.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

namespace Vorna {

namespace {

using TestSupport::ReadTextFile;

// The corpus is split into parts that ctest runs side by side.
constexpr size_t CorpusParts = 4;

// Damaged copies of the golden scene and of a scene in the older key forms, written at build time
// by Corpus/make_corpus.py: values out of range for their type or of the wrong kind, lines deleted
// or repeated, changed indentation, text cut short. Every `CorpusParts`-th file from `part` on.
std::vector<std::filesystem::path> CorpusFiles(size_t part)
{
	std::vector<std::filesystem::path> files;
	for (const auto& entry : std::filesystem::directory_iterator(TestSupport::SceneCorpusDirectory()))
	{
		if (entry.path().extension() == ".vscene")
			files.push_back(entry.path());
	}
	std::sort(files.begin(), files.end());
	std::vector<std::filesystem::path> share;
	for (size_t i = part; i < files.size(); i += CorpusParts)
		share.push_back(files[i]);
	return share;
}

// The first line on which two texts differ, both versions, for a failure message that fits a screen.
std::string FirstDifference(const std::string& before, const std::string& after)
{
	std::istringstream first(before);
	std::istringstream second(after);
	std::string firstLine;
	std::string secondLine;
	for (size_t number = 1;; ++number)
	{
		const bool hasFirst = bool(std::getline(first, firstLine));
		const bool hasSecond = bool(std::getline(second, secondLine));
		if (!hasFirst && !hasSecond)
			return "no difference";
		if (hasFirst != hasSecond || firstLine != secondLine)
			return "line " + std::to_string(number) + ": '" + (hasFirst ? firstLine : "<end>") + "' became '" + (hasSecond ? secondLine : "<end>") + "'";
	}
}

class SceneRoundTripTest : public TestSupport::SerializerFixture, public ::testing::WithParamInterface<size_t>
{
protected:
	// Loads `path` into a fresh scene; null when the load is refused.
	static Ref<Scene> Load(const std::filesystem::path& path)
	{
		Ref<Scene> scene = Ref<Scene>::Create();
		return SceneSerializer(scene).Deserialize(path, nullptr) ? scene : nullptr;
	}

	// Saves `scene` to `name` in the test folder and returns the saved text.
	std::string Save(const Ref<Scene>& scene, const char* name)
	{
		const std::filesystem::path path = m_Root / name;
		EXPECT_TRUE(SceneSerializer(scene).Serialize(path));
		return ReadTextFile(path);
	}
};

} // namespace

// Whatever the reader accepts it must keep in a form the writer can put back: a file that loads
// saves to a file that loads again, and that second load saves the same bytes. A value the writer
// cannot represent has to be clamped or refused when it is read, or a user's save becomes
// unopenable or drifts on every save.
TEST_P(SceneRoundTripTest, EveryDamagedSceneThatLoadsSavesToAFileThatReloadsToTheSameBytes)
{
	const std::vector<std::filesystem::path> files = CorpusFiles(GetParam());
	ASSERT_FALSE(files.empty()) << TestSupport::SceneCorpusDirectory();

	size_t loaded = 0;
	for (const std::filesystem::path& file : files)
	{
		const Ref<Scene> first = Load(file);
		if (!first)
			continue;
		++loaded;
		const std::string firstSave = Save(first, "First.vscene");

		const Ref<Scene> second = Load(m_Root / "First.vscene");
		if (!second)
		{
			ADD_FAILURE() << file.filename().string() << " loads, but its save is refused";
			continue;
		}
		const std::string secondSave = Save(second, "Second.vscene");
		EXPECT_TRUE(secondSave == firstSave) << file.filename().string() << " drifts on a second save, " << FirstDifference(firstSave, secondSave);
	}
	// Damage to one value mostly leaves a scene that loads; a reader that refused nearly everything
	// would make the property above hollow.
	EXPECT_GT(loaded, files.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(CorpusPart, SceneRoundTripTest, ::testing::Range<size_t>(0, CorpusParts));

} // namespace Vorna
