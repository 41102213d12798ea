#include "EditorLayer/RemoveStaleCollidersDialog.h"

#include "EditorLayer/DialogWidgets.h"

#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace Vorna {

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

using Stage = RemoveStaleCollidersDialog::Stage;

// Records one frame's widgets as lines ("[Close]" for a button) and presses one button by label.
class RecordingWidgets : public DialogWidgets
{
public:
	std::vector<std::string> Lines;
	std::vector<std::string> Buttons;
	std::string Press;
	int Closes = 0;
	int FontDepth = 0;

	void PushFont(std::string_view name) override
	{
		EXPECT_EQ(name, "Medium");
		++FontDepth;
	}
	void PopFont() override { --FontDepth; }
	void Text(std::string_view text) override { Lines.emplace_back(text); }
	void TextWrapped(std::string_view text) override { Lines.emplace_back(text); }
	void Separator() override { Lines.emplace_back("---"); }
	void Spacing() override {}
	void BeginHorizontal(std::string_view) override {}
	void EndHorizontal() override {}
	bool Button(std::string_view label) override
	{
		Buttons.emplace_back(label);
		if (label != Press)
			return false;
		Press.clear();
		return true;
	}
	void CloseCurrentPopup() override { ++Closes; }
};

class RemoveStaleCollidersDialogTest : public TestSupport::TemporaryFolderTest
{
protected:
	void Write(const std::filesystem::path& relativePath, const std::string& text)
	{
		std::filesystem::create_directories((m_Root / relativePath).parent_path());
		std::ofstream(m_Root / relativePath, std::ios::binary) << text;
	}

	std::unique_ptr<RemoveStaleCollidersDialog> Open()
	{
		RemoveStaleCollidersDialog::Environment environment;
		environment.FocusLogPanel = [this] { ++m_LogFocused; };
		environment.AssetDirectory = m_Root / "Assets";
		environment.CacheDirectory = m_Root / "Cache";
		return std::make_unique<RemoveStaleCollidersDialog>(std::move(environment));
	}

	// One drawing, optionally pressing a button.
	void Frame(RemoveStaleCollidersDialog& dialog, const std::string& press = {})
	{
		m_Widgets.Lines.clear();
		m_Widgets.Buttons.clear();
		m_Widgets.Press = press;
		dialog.Draw(m_Widgets);
		EXPECT_EQ(m_Widgets.FontDepth, 0);
	}

	// Draws frames until the dialog reaches `stage` (at most ten seconds).
	void FramesUntil(RemoveStaleCollidersDialog& dialog, Stage stage)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		do
		{
			Frame(dialog);
			if (dialog.GetStage() != stage)
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
		} while (dialog.GetStage() != stage && std::chrono::steady_clock::now() < deadline);
		ASSERT_EQ(dialog.GetStage(), stage);
	}

	RecordingWidgets m_Widgets;
	int m_LogFocused = 0;
};

} // namespace

// Scanning, then the review of what was found, "Remove", deleting, and what was deleted; the
// last "OK" only closes.
TEST_F(RemoveStaleCollidersDialogTest, StagesFromScanToDone)
{
	Write("Cache/Colliders/Jolt/Mesh-42-Simple.vmc", "1234567");
	Write("Cache/Mujoco/Convex/17-00ab00cd00ef0012.mjcch", "123");
	Write("Assets/Scenes/Broken.vscene", "Entities: [ ");
	auto dialog = Open();

	Frame(*dialog);
	if (dialog->GetStage() == Stage::Scanning)
	{
		EXPECT_THAT(m_Widgets.Lines, ElementsAre("Scanning project for stale collider cache files...",
		                                         "This runs in the background. You can close this window to cancel.", "---"));
		EXPECT_THAT(m_Widgets.Buttons, ElementsAre("Close"));
	}
	FramesUntil(*dialog, Stage::Review);
	EXPECT_THAT(m_Widgets.Lines,
	            ElementsAre("This will delete collider cache files under your project `Cache/` directory that are not referenced by any scene, prefab, or "
	                        "collider asset.",
	                        "---", "Stale Jolt cooked colliders: 1 (Cache/Colliders/Jolt)", "Stale MuJoCo convex caches: 1 (Cache/Mujoco/Convex)",
	                        "Estimated space to free: 10.00 bytes", "---",
	                        "Warning: 1 scene/prefab files could not be parsed. Those files were treated as if they contained no collider references."));
	EXPECT_THAT(m_Widgets.Buttons, ElementsAre("Remove", "Cancel"));

	Frame(*dialog, "Remove");
	EXPECT_EQ(m_LogFocused, 1);
	EXPECT_EQ(dialog->GetStage(), Stage::Deleting);
	FramesUntil(*dialog, Stage::Done);
	EXPECT_THAT(m_Widgets.Lines, ElementsAre("Finished removing stale collider cache files.", "---", "Deleted: 2 files", "Failed: 0 files",
	                                         "Space freed: 10.00 bytes"));
	EXPECT_FALSE(std::filesystem::exists(m_Root / "Cache/Colliders/Jolt/Mesh-42-Simple.vmc"));

	Frame(*dialog, "OK");
	EXPECT_EQ(m_Widgets.Closes, 1);
	EXPECT_FALSE(dialog->IsCancelRequested());
}

TEST_F(RemoveStaleCollidersDialogTest, EmptyProjectOffersOnlyOk)
{
	auto dialog = Open();
	FramesUntil(*dialog, Stage::Review);
	EXPECT_THAT(m_Widgets.Lines, ElementsAre("No stale collider cache files were found.", "---", "Stale Jolt cooked colliders: 0 (Cache/Colliders/Jolt)",
	                                         "Stale MuJoCo convex caches: 0 (Cache/Mujoco/Convex)", "Estimated space to free: 0.00 bytes"));
	EXPECT_THAT(m_Widgets.Buttons, ElementsAre("OK"));
	Frame(*dialog, "OK");
	EXPECT_EQ(m_Widgets.Closes, 1);
	EXPECT_TRUE(dialog->IsCancelRequested());
}

// "Close" during the scan cancels it and closes; the scan ends early and lists nothing.
TEST_F(RemoveStaleCollidersDialogTest, CloseWhileScanningCancels)
{
	Write("Cache/Colliders/Jolt/Mesh-42-Simple.vmc", "1234567");
	// Enough scene files that the scan is still walking them at the first frame.
	for (int i = 0; i < 2000; ++i)
		Write("Assets/Scenes/S" + std::to_string(i) + ".vscene", "Entities: []");
	auto dialog = Open();
	Frame(*dialog, "Close");
	ASSERT_EQ(dialog->GetStage(), Stage::Scanning);
	EXPECT_EQ(m_Widgets.Closes, 1);
	EXPECT_TRUE(dialog->IsCancelRequested());
	dialog.reset(); // waits for the scan, which stops at its next entry
	EXPECT_TRUE(std::filesystem::exists(m_Root / "Cache/Colliders/Jolt/Mesh-42-Simple.vmc"));
}

// Files gone between the review and "Remove" all fail; six are named, the rest counted.
TEST_F(RemoveStaleCollidersDialogTest, FailedDeletionsListSixPaths)
{
	for (const size_t count : { size_t(7), size_t(6) })
	{
		SCOPED_TRACE(count);
		std::filesystem::remove_all(m_Root / "Cache");
		for (size_t i = 1; i <= count; ++i)
			Write("Cache/Colliders/Jolt/Mesh-" + std::to_string(i) + "-Simple.vmc", "x");
		auto dialog = Open();
		FramesUntil(*dialog, Stage::Review);
		std::filesystem::remove_all(m_Root / "Cache");
		Frame(*dialog, "Remove");
		FramesUntil(*dialog, Stage::Done);

		EXPECT_EQ(dialog->GetDeleteResult().FailedCount, count);
		size_t listed = 0;
		for (const std::string& line : m_Widgets.Lines)
			listed += line.starts_with("- ");
		EXPECT_EQ(listed, 6u);
		EXPECT_THAT(m_Widgets.Lines, Contains("Some files could not be deleted (likely locked)."));
		if (count == 7)
		{
			EXPECT_EQ(m_Widgets.Lines.back(), "...and 1 more");
		}
		else
		{
			EXPECT_THAT(m_Widgets.Lines, Not(Contains(::testing::StartsWith("...and"))));
		}
		EXPECT_THAT(m_Widgets.Lines, Contains("Deleted: 0 files"));
	}
}

} // namespace Vorna
