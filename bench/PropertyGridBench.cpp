// The property grid's CPU cost: one headless ImGui frame drawing a 1,000-row grid of float rows
// (label cell, drag with its activity outline, row separator) against one frame of 1,000 plain
// ImGui::DragFloat calls in one window, with the same ImGui context and the same values. Prints the
// milliseconds per frame of each and their ratio. No GPU: the renderer only meets texture requests.

#include "BenchTiming.h"
#include "HeadlessImGui.h"

#include "Vorna/ImGui/ImGuiExPropertyGrid.h"

#include <fmt/format.h>
#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int RowCount = 1'000;

// A window tall enough for every row, so that no clipping skips work.
void Frame(const std::function<void()>& body)
{
	Vorna::Bench::HeadlessImGuiFrame(ImVec2(416, 40'000), body);
}

} // namespace

int main()
{
	using namespace Vorna;
	ImGuiContext* context = Bench::CreateHeadlessImGuiContext(ImVec2(1280, 40'000));

	std::vector<float> values(RowCount, 1.0f);
	std::vector<std::string> labels;
	for (int i = 0; i < RowCount; ++i)
		labels.push_back(fmt::format("Value {}", i));

	const auto grid = [&] {
		ImGuiEx::BeginPropertyGrid();
		for (int i = 0; i < RowCount; ++i)
			ImGuiEx::Property(labels[i].c_str(), values[i], 0.1f, 0.0f, 0.0f, nullptr, true);
		ImGuiEx::EndPropertyGrid();
	};
	const auto plain = [&] {
		for (int i = 0; i < RowCount; ++i)
			ImGui::DragFloat(labels[i].c_str(), &values[i], 0.1f);
	};
	// Warm both up (font atlas, window state, column state).
	Frame(grid);
	Frame(plain);

	const double gridSeconds = Bench::SecondsPerCall([&] { Frame(grid); });
	const double plainSeconds = Bench::SecondsPerCall([&] { Frame(plain); });
	fmt::print("PropertyGridBench: {} rows, one headless ImGui frame\n", RowCount);
	fmt::print("  property grid      {:8.3f} ms/frame\n", gridSeconds * 1e3);
	fmt::print("  plain DragFloat    {:8.3f} ms/frame\n", plainSeconds * 1e3);
	fmt::print("  ratio grid/plain   {:8.2f}\n", gridSeconds / plainSeconds);
	ImGui::DestroyContext(context);
	return 0;
}
