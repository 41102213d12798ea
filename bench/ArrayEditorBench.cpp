// The script-field array editor's CPU cost: one headless ImGui frame drawing a 10,000-element Int32
// array field bound to a live object (whose field reads go through the script host) against the
// same array unbound (read from its buffer), in the same ImGui context. Prints the milliseconds per
// frame of each and their ratio. The live object is the tests' in-memory one, so the figure is the
// editor's own cost of bound reads, not the managed runtime's.

#include "BenchTiming.h"
#include "HeadlessImGui.h"

#include "Support/ManagedFieldsHost.h"

#include "Vorna/ImGui/ImGuiExFieldValue.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptStorage.h"

#include <fmt/format.h>
#include <imgui.h>

#include <functional>

namespace {

constexpr uint64_t ElementCount = 10'000;

void Frame(const std::function<void()>& body)
{
	Vorna::Bench::HeadlessImGuiFrame(ImVec2(416, 900), body);
}

} // namespace

int main()
{
	using namespace Vorna;
	ImGuiContext* context = Bench::CreateHeadlessImGuiContext(ImVec2(1280, 900));

	auto host = std::make_unique<TestSupport::ManagedFieldsHost>();
	TestSupport::ManagedFieldsHost& live = *host;
	ScriptEngine::GetMutable().SetHost(std::move(host));

	FieldStorage unbound;
	unbound.Name = "Samples";
	unbound.Type = DataType::Int;
	unbound.IsArray = true;
	unbound.Resize(ElementCount);
	for (uint64_t i = 0; i < ElementCount; ++i)
		unbound.SetValue(int32_t(i), i);
	FieldStorage bound = unbound;
	live.Live["Samples"] = unbound.Value;
	bound.Instance = TestSupport::ManagedFieldsHost::Object();

	const auto draw = [](FieldStorage& storage) {
		return [&storage] {
			ImGuiEx::BeginPropertyGrid();
			ImGuiEx::DrawFieldArray(nullptr, "Samples", storage, nullptr);
			ImGuiEx::EndPropertyGrid();
		};
	};
	Frame(draw(bound));
	Frame(draw(unbound));

	const double boundSeconds = Bench::SecondsPerCall([&] { Frame(draw(bound)); });
	const double unboundSeconds = Bench::SecondsPerCall([&] { Frame(draw(unbound)); });
	fmt::print("ArrayEditorBench: {} Int32 elements, one headless ImGui frame\n", ElementCount);
	fmt::print("  bound array        {:8.3f} ms/frame\n", boundSeconds * 1e3);
	fmt::print("  unbound array      {:8.3f} ms/frame\n", unboundSeconds * 1e3);
	fmt::print("  ratio bound/unbound {:7.2f}\n", boundSeconds / unboundSeconds);
	ScriptEngine::GetMutable().SetHost(nullptr);
	ImGui::DestroyContext(context);
	return 0;
}
