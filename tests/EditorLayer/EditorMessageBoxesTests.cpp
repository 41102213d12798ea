#include "EditorLayer/EditorMessageBoxes.h"

#include "EditorLayer/EditorLayer.h"
#include "EditorLayer/ImGuiDialogWidgets.h"
#include "EditorLayer/RemoveStaleCollidersDialog.h"
#include "Vorna/Core/Log.h"
#include "Vorna/ImGui/ImGuiExMessageBox.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Project/Project.h"

#include "Support/FakeAssetManager.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace Vorna {

namespace {

using ::testing::Contains;

constexpr const char* DialogTitle = "Remove Stale Colliders (Cache)";
constexpr const char* MenuItem = "Remove Stale Colliders (Cache)...";

// The ImGui widgets as the editor draws them, noting each frame's lines and where each button is.
class ObservedWidgets : public ImGuiDialogWidgets
{
public:
	std::vector<std::string> Lines;
	std::map<std::string, ImRect> Buttons;

	void Text(std::string_view text) override
	{
		Lines.emplace_back(text);
		ImGuiDialogWidgets::Text(text);
	}
	void TextWrapped(std::string_view text) override
	{
		Lines.emplace_back(text);
		ImGuiDialogWidgets::TextWrapped(text);
	}
	bool Button(std::string_view label) override
	{
		const bool pressed = ImGuiDialogWidgets::Button(label);
		Buttons[std::string(label)] = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
		return pressed;
	}
};

// A Dear ImGui context with no window and no renderer: a font atlas, a display size, and frames
// whose windows and items the tests read back.
class EditorMessageBoxesTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Root;
		Project::SetActiveState(project, Ref<TestSupport::FakeAssetManager>::Create());
		std::filesystem::create_directories(m_Root / "Assets");

		m_Context = ImGui::CreateContext();
		ImGuiIO& io = ImGui::GetIO();
		io.IniFilename = nullptr;
		io.DisplaySize = ImVec2(1280.0f, 720.0f);
		io.DeltaTime = 1.0f / 60.0f;
		io.Fonts->Build();
	}

	void TearDown() override
	{
		ImGui::DestroyContext(m_Context);
		Project::SetActiveState(nullptr, nullptr);
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	void Write(const std::filesystem::path& relativePath, const std::string& text)
	{
		std::filesystem::create_directories((m_Root / relativePath).parent_path());
		std::ofstream(m_Root / relativePath, std::ios::binary) << text;
	}

	// One ImGui frame drawing the popups' message boxes.
	void Frame(EditorPopups& popups)
	{
		m_Widgets.Lines.clear();
		m_Widgets.Buttons.clear();
		ImGui::NewFrame();
		RenderEditorMessageBoxes(popups, m_Widgets);
		ImGui::Render();
	}

	// Frames until `done` holds (the dialog's tasks run on threads of their own).
	void FrameUntil(EditorPopups& popups, const std::function<bool()>& done)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		Frame(popups);
		while (!done() && std::chrono::steady_clock::now() < deadline)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
			Frame(popups);
		}
		ASSERT_TRUE(done());
	}

	// Moves the mouse onto `point`, presses and releases it: a frame each, as a user's click.
	void Click(EditorPopups& popups, ImVec2 point)
	{
		ImGuiIO& io = ImGui::GetIO();
		io.AddMousePosEvent(point.x, point.y);
		Frame(popups);
		io.AddMouseButtonEvent(ImGuiMouseButton_Left, true);
		Frame(popups);
		io.AddMouseButtonEvent(ImGuiMouseButton_Left, false);
		Frame(popups);
	}

	void ClickButton(EditorPopups& popups, const std::string& label)
	{
		ASSERT_TRUE(m_Widgets.Buttons.contains(label)) << label;
		Click(popups, m_Widgets.Buttons[label].GetCenter());
	}

	// The dialog's popup window, drawn through the UI kit's message boxes.
	static ImGuiWindow* DialogWindow()
	{
		const ImGuiEx::MessageBoxData* box = ImGuiEx::FindMessageBox(DialogTitle);
		return box ? ImGui::FindWindowByName(box->Title.c_str()) : nullptr;
	}

	ObservedWidgets m_Widgets;

private:
	ImGuiContext* m_Context = nullptr;
};

} // namespace

// The Edit menu's entry opens the dialog; drawn as a modal 520 pixels wide, it is reviewed, removes
// the stale file when "Remove" is clicked, reports, and goes when "OK" is clicked.
TEST_F(EditorMessageBoxesTest, TheEditMenuEntryOpensTheDialogWhichRemovesStaleFilesWhenClicked)
{
	Write("Cache/Colliders/Jolt/Mesh-42-Simple.vmc", "cooked");
	EditorLayer layer(Ref<UserPreferences>::Create());
	EditorPopups& popups = layer.GetEditorPopups();

	EXPECT_FALSE(layer.GetMenuBar().Activate("View", MenuItem)) << "the entry is in the Edit menu only";
	EXPECT_TRUE(popups.GetCustomMessageBoxes().empty());
	ASSERT_TRUE(layer.GetMenuBar().Activate("Edit", MenuItem));
	ASSERT_EQ(popups.GetCustomMessageBoxes().size(), 1u);
	EXPECT_EQ(popups.GetCustomMessageBoxes().front().Title, DialogTitle);

	FrameUntil(popups, [&] { return m_Widgets.Buttons.contains("Remove"); });
	const uint32_t opening = popups.GetCustomMessageBoxes().front().Opening;
	ImGuiWindow* window = DialogWindow();
	ASSERT_NE(window, nullptr);
	EXPECT_TRUE(window->Flags & ImGuiWindowFlags_Modal);
	EXPECT_FLOAT_EQ(window->Size.x, 520.0f);
	EXPECT_THAT(m_Widgets.Lines, Contains("Stale Jolt cooked colliders: 1 (Cache/Colliders/Jolt)"));
	// "Remove" and "Cancel" share one row.
	EXPECT_FLOAT_EQ(m_Widgets.Buttons["Remove"].Min.y, m_Widgets.Buttons["Cancel"].Min.y);
	EXPECT_LT(m_Widgets.Buttons["Remove"].Max.x, m_Widgets.Buttons["Cancel"].Min.x);

	ClickButton(popups, "Remove");
	FrameUntil(popups, [&] { return m_Widgets.Buttons.contains("OK"); });
	EXPECT_THAT(m_Widgets.Lines, Contains("Deleted: 1 files"));
	EXPECT_FALSE(std::filesystem::exists(m_Root / "Cache/Colliders/Jolt/Mesh-42-Simple.vmc"));

	ClickButton(popups, "OK");
	EXPECT_TRUE(popups.GetCustomMessageBoxes().empty());
	Frame(popups);
	EXPECT_FALSE(window->Active) << "the modal is no longer drawn";

	// Opened again, it is a new popup with a fresh scan.
	ASSERT_TRUE(layer.GetMenuBar().Activate("Edit", MenuItem));
	FrameUntil(popups, [&] { return m_Widgets.Buttons.contains("OK"); });
	EXPECT_NE(popups.GetCustomMessageBoxes().front().Opening, opening);
	EXPECT_THAT(m_Widgets.Lines, Contains("No stale collider cache files were found."));
}

// Closing the box from its title bar removes it without cancelling: the dialog's task runs on.
TEST_F(EditorMessageBoxesTest, TheTitleBarCloseButtonClosesWithoutCancelling)
{
	RemoveStaleCollidersDialog::Environment environment;
	environment.AssetDirectory = m_Root / "Assets";
	environment.CacheDirectory = m_Root / "Cache";
	auto dialog = std::make_shared<RemoveStaleCollidersDialog>(std::move(environment));
	EditorPopups popups;
	popups.ShowCustomMessageBox(DialogTitle, 520.0f, [dialog](DialogWidgets& widgets) { dialog->Draw(widgets); });
	FrameUntil(popups, [&] { return dialog->GetStage() == RemoveStaleCollidersDialog::Stage::Review; });

	ImGuiWindow* window = DialogWindow();
	ASSERT_NE(window, nullptr);
	const ImRect titleBar = window->TitleBarRect();
	// The close button sits at the title bar's right end, a font-size square inside the frame padding.
	const float size = ImGui::GetFontSize();
	Click(popups, ImVec2(titleBar.Max.x - ImGui::GetStyle().FramePadding.x - 0.5f * size, titleBar.GetCenter().y));
	EXPECT_TRUE(popups.GetCustomMessageBoxes().empty());
	EXPECT_FALSE(dialog->IsCancelRequested());
}

// Each widget after the first in a horizontal row goes on the same line; rows nest, and a row's
// buttons live under the row's id, so equal labels in two rows are two buttons.
TEST_F(EditorMessageBoxesTest, HorizontalRowsKeepTheirWidgetsOnOneLineUnderTheirOwnId)
{
	std::vector<ImGuiID> ids;
	std::vector<ImVec2> positions;
	EditorPopups popups;
	popups.ShowCustomMessageBox("Rows", 400.0f, [&](DialogWidgets& widgets) {
		widgets.BeginHorizontal("##first");
		widgets.Button("A");
		ids.push_back(ImGui::GetItemID());
		positions.push_back(ImGui::GetItemRectMin());
		widgets.Text("beside");
		positions.push_back(ImGui::GetItemRectMin());
		widgets.EndHorizontal();
		widgets.BeginHorizontal("##second");
		widgets.Button("A");
		ids.push_back(ImGui::GetItemID());
		positions.push_back(ImGui::GetItemRectMin());
		widgets.EndHorizontal();
	});
	Frame(popups);
	ASSERT_EQ(ids.size(), 2u);
	EXPECT_NE(ids[0], ids[1]);
	// Text beside a button is lowered to the button's label by the frame padding.
	EXPECT_FLOAT_EQ(positions[1].y, positions[0].y + ImGui::GetStyle().FramePadding.y) << "the text stays beside the button";
	EXPECT_GT(positions[1].x, positions[0].x);
	EXPECT_GT(positions[2].y, positions[0].y) << "the second row starts a new line";
}

// The editor's text boxes and boxes other code queues with the UI kit share one queue: one modal
// at a time, whichever comes first; a box the editor drops by code closes, then the other opens.
TEST_F(EditorMessageBoxesTest, EditorBoxesAndTheKitsBoxesOpenOneAtATime)
{
	EditorPopups popups;
	popups.ShowMessageBox("Template Not Found", "Template 'Arena' is no longer available.");
	bool kitBoxDrawn = false;
	bool closeKitBox = false;
	ImGuiEx::ShowMessageBox("Array too long", [&] {
		kitBoxDrawn = true;
		if (closeKitBox)
			ImGui::CloseCurrentPopup();
	});
	const auto isOpen = [](const char* title) {
		const ImGuiEx::MessageBoxData* box = ImGuiEx::FindMessageBox(title);
		return box && box->IsOpen;
	};

	bool editorBoxShown = false;
	for (int frame = 0; frame < 12; ++frame)
	{
		Frame(popups);
		const bool editorOpen = isOpen("Template Not Found");
		const bool kitOpen = isOpen("Array too long");
		EXPECT_LE(GImGui->OpenPopupStack.Size, 1) << "frame " << frame;
		if (editorOpen)
		{
			const ImGuiWindow* window = ImGui::FindWindowByName(ImGuiEx::FindMessageBox("Template Not Found")->Title.c_str());
			editorBoxShown |= window && window->Active && (window->Flags & ImGuiWindowFlags_Modal);
			popups.CloseMessageBox();
		}
		closeKitBox = kitOpen;
	}
	EXPECT_TRUE(editorBoxShown);
	EXPECT_TRUE(kitBoxDrawn);
	EXPECT_FALSE(isOpen("Template Not Found"));
	EXPECT_FALSE(isOpen("Array too long"));
	EXPECT_TRUE(popups.GetMessageBoxes().empty());
}

} // namespace Vorna
