// Drags a float property row of one entity's component from 1.0 to 2.5 over thirty frames in a
// headless ImGui context, prints the one undo record it leaves, applies it twice, then removes
// another entity's component (the registry moves the edited component) and applies it again.

#include "ImGui/ImGuiExFrameDriver.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Editor/UndoTarget.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/Scene/Scene.h"

#include <fmt/format.h>

#include <cstdio>

namespace {

struct DriveComponent
{
	float Speed = 0.0f; // metres per second
};

} // namespace

int main()
{
	using namespace Vorna;
	Log::Init();
	{
		Ref<Scene> scene = Ref<Scene>::Create("Drag");
		Entity a = scene->CreateEntity("A");
		Entity c = scene->CreateEntity("C");
		Entity b = scene->CreateEntity("B");
		a.AddComponent<DriveComponent>(9.0f);
		c.AddComponent<DriveComponent>(9.0f);
		b.AddComponent<DriveComponent>(1.0f);

		Testing::ImGuiExFrameDriver driver;
		ImVec2 field;
		auto panel = [&] {
			ImGuiEx::BeginPropertyGrid();
			DriveComponent& drive = b.GetComponent<DriveComponent>();
			UndoTargetScope scope(b, drive);
			ImGuiEx::Property("Speed", drive.Speed, 0.05f, 0.0f, 2.5f, nullptr, true);
			field = Testing::LastItemCentre();
			ImGuiEx::EndPropertyGrid();
		};

		EditorStack& stack = EditorStack::Get();
		const uint64_t before = stack.GetOperationCount();
		driver.Frame(panel);
		driver.MoveMouse(field);
		driver.Frame(panel);
		driver.Press();
		driver.Frame(panel);
		for (int frame = 1; frame <= 30; ++frame)
		{
			driver.MoveMouse(ImVec2(field.x + 2.0f * static_cast<float>(frame), field.y));
			driver.Frame(panel);
		}
		driver.Release();
		driver.Frame(panel);

		auto speedOf = [](Entity entity) { return entity.GetComponent<DriveComponent>().Speed; };
		std::printf("dragged to: %.3f\n", speedOf(b));
		std::printf("records: %llu\n", static_cast<unsigned long long>(stack.GetOperationCount() - before));
		stack.Pop();
		std::printf("Apply: %.3f\n", speedOf(b));
		stack.Advance();
		std::printf("Apply: %.3f\n", speedOf(b));

		const void* address = &b.GetComponent<DriveComponent>();
		a.RemoveComponent<DriveComponent>();
		std::printf("component moved: %s\n", address != &b.GetComponent<DriveComponent>() ? "yes" : "no");
		stack.Pop();
		std::printf("after removal: entity B %.3f, entity C %.3f\n", speedOf(b), speedOf(c));
	}
	Log::Shutdown();
	return 0;
}
