#include "ImGui/ImGuiExFrameDriver.h"
#include "ImGui/ImGuiExPickerProbe.h"

#include "Vorna/Editor/EditorStack.h"
#include "Vorna/ImGui/ImGuiExAudioListenerEdit.h"
#include "Vorna/ImGui/ImGuiExPropertyEdit.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using namespace Properties;
using Testing::ImGuiExFrameDriver;

// A described type whose property set misspells one member and gives another the wrong kind: the
// binding check must name both.
struct Lamp
{
	bool On = false;
	float Brightness = 1.0f;
	float Hue = 0.0f;

	static const Type::Description& GetTypeDescription()
	{
		static const std::array<Type::Member, 3> s_Members = {
			Type::MakeMember<&Lamp::On>("On"),
			Type::MakeMember<&Lamp::Brightness>("Brightness"),
			Type::MakeMember<&Lamp::Hue>("Hue"),
		};
		static const Type::Description s_Description = { "Lamp", s_Members };
		return s_Description;
	}
};

} // namespace

namespace Properties {
template<>
struct GenericPropertySet<Lamp>
{
	Property<bool> On;
	Property<float> Brightnes{ nullptr, 0.0f, 1.0f, 0.01f };
	Property<bool> Hue;

	static const PropertySetDescription& GetDescription()
	{
		using S = GenericPropertySet<Lamp>;
		static const std::array<PropertySetMember, 3> s_Members = {
			MakeSetMember<&S::On>("On"),
			MakeSetMember<&S::Brightnes>("Brightnes"),
			MakeSetMember<&S::Hue>("Hue"),
		};
		static const PropertySetDescription s_Description = { "LampPropertySet", s_Members };
		return s_Description;
	}
};
} // namespace Properties

TEST(PropertySetTest, EveryPropertySetBindsEachOfItsMembers)
{
	ASSERT_FALSE(GetAllPropertySets().empty());
	for (const PropertySetBinding& binding : GetAllPropertySets())
		EXPECT_THAT(FindBindingProblems(*binding.TypeDescription, *binding.SetDescription), ::testing::IsEmpty())
			<< binding.SetDescription->Name;

	// The check itself: a misspelt member and a kind mismatch are both named, and only the member
	// that binds gets a row.
	EXPECT_THAT(FindBindingProblems(Lamp::GetTypeDescription(), GenericPropertySet<Lamp>::GetDescription()),
		::testing::ElementsAre(::testing::HasSubstr("Brightnes names no member of Lamp"), ::testing::HasSubstr("Hue edits a bool but Lamp::Hue is a float")));
	Lamp lamp;
	EXPECT_EQ(PropertyEditGroup::CreateFrom(lamp)->GetEdits().size(), 1u);
}

TEST(PropertySetTest, TheAudioListenerGroupBindsItsFourMembersInOrder)
{
	AudioListenerComponent listener;
	std::unique_ptr<PropertyEditGroup> group = PropertyEditGroup::CreateFrom(listener);
	EXPECT_EQ(group->GetName(), "Audio Listener Component");
	ASSERT_EQ(group->GetEdits().size(), 4u);
	auto* active = dynamic_cast<PropertyEdit<Property<bool>>*>(group->GetEdits()[0].get());
	auto* inner = dynamic_cast<PropertyEdit<PropDisplayDegrees<float>>*>(group->GetEdits()[1].get());
	auto* gain = dynamic_cast<PropertyEdit<PropGain<float>>*>(group->GetEdits()[3].get());
	ASSERT_TRUE(active && inner && gain);
	EXPECT_EQ(active->GetName(), "Active");
	EXPECT_EQ(active->GetProperty()->Value, &listener.Active);
	EXPECT_EQ(inner->GetProperty()->Value, &listener.ConeInnerAngleInRadians);
	EXPECT_STREQ(inner->GetProperty()->Label, "Cone Inner Angle");
	EXPECT_EQ(gain->GetProperty()->Value, &listener.ConeOuterGain);
}

// --- Drawing ---------------------------------------------------------------------------------

namespace {

constexpr const char* RowLabels[] = { "Active", "Cone Inner Angle", "Cone Outer Angle", "Outer Gain" };

// Listeners of one scene drawn through the inspector's section; the rows' field centres are taken
// from a probe grid of the same layout before the first frame.
class ListenerSectionTest : public ::testing::Test
{
public:
	ListenerSectionTest()
	{
		for (const char* name : { "First", "Second", "Third" })
		{
			Entity entity = m_Scene->CreateEntity(name);
			Listeners.push_back(&entity.AddComponent<AudioListenerComponent>());
		}
		Selected = { Listeners[0] };
		// Rows in the same grid as the group's, one temporary each, to learn where the fields are.
		Driver.Frame([this] {
			ImGuiEx::BeginPropertyGrid(2, nullptr, 0.5f);
			bool check = false;
			float value = 0.0f;
			ImGuiEx::Property(RowLabels[0], check);
			Fields[0] = Testing::LastItemCentre();
			for (int row = 1; row < 4; ++row)
			{
				ImGuiEx::Property(RowLabels[row], value, 1.0f, 0.0f, 1.0f);
				Fields[row] = Testing::LastItemCentre();
			}
			ImGuiEx::EndPropertyGrid();
		});
		Driver.Frames(30, Body());
	}

	std::function<void()> Body()
	{
		return [this] {
			Lines = Testing::RenderedLines([this] { Changed |= DrawAudioListenerSection(m_Scene, Selected); });
		};
	}

	// Types `text` into the row's field (Ctrl+click to edit as text) and presses Enter.
	void Enter(int row, const char* text)
	{
		Driver.Key(ImGuiMod_Ctrl, true);
		Driver.Click(Fields[row], Body());
		Driver.Key(ImGuiMod_Ctrl, false);
		Driver.Type(text);
		Driver.Frame(Body());
		Driver.Tap(ImGuiKey_Enter, Body());
		Driver.Frames(30, Body());
	}

	ImGuiExFrameDriver Driver;
	std::vector<AudioListenerComponent*> Listeners;
	std::vector<AudioListenerComponent*> Selected;
	ImVec2 Fields[4];
	std::vector<std::string> Lines;
	bool Changed = false;

private:
	Ref<Scene> m_Scene = Ref<Scene>::Create("Listeners");
};

} // namespace

TEST_F(ListenerSectionTest, EnteredValuesAreConvertedAndClampedIntoStoredUnits)
{
	struct Case
	{
		int Row;
		const char* Typed;
		float Stored;
	};
	const Case cases[] = {
		{ 1, "400", 6.2831855f }, // 360 degrees
		{ 1, "-5", 0.0f },
		{ 2, "90", 1.5707964f },
		{ 3, "1.5", 1.0f },
		{ 3, "-0.25", 0.0f },
		{ 3, "0.5", 0.5f },
	};
	for (const Case& c : cases)
	{
		Enter(c.Row, c.Typed);
		const AudioListenerComponent& listener = *Listeners[0];
		const float stored = c.Row == 1 ? listener.ConeInnerAngleInRadians : c.Row == 2 ? listener.ConeOuterAngleInRadians : listener.ConeOuterGain;
		EXPECT_FLOAT_EQ(stored, c.Stored) << RowLabels[c.Row] << " <- " << c.Typed;
	}
	EXPECT_TRUE(Changed);
}

TEST_F(ListenerSectionTest, DraggingTheGainPastOneStoresOne)
{
	Listeners[0]->ConeOuterGain = 0.9f;
	const ImVec2 start = Fields[3];
	Driver.MoveMouse(start);
	Driver.Frame(Body());
	Driver.Press();
	Driver.Frame(Body());
	for (int step = 1; step <= 40; ++step)
	{
		Driver.MoveMouse(ImVec2(start.x + 5.0f * float(step), start.y));
		Driver.Frame(Body());
	}
	Driver.Release();
	Driver.Frame(Body());
	EXPECT_FLOAT_EQ(Listeners[0]->ConeOuterGain, 1.0f);
}

TEST_F(ListenerSectionTest, TwoSelectedListenersShowTheirDifferingGainMixedAndAnEditSetsBoth)
{
	Listeners[0]->ConeOuterGain = 0.2f;
	Listeners[1]->ConeOuterGain = 0.7f;
	Selected = { Listeners[0], Listeners[1] };
	Driver.Frame(Body());
	EXPECT_THAT(Lines, ::testing::Contains(::testing::AllOf(::testing::HasSubstr("Outer Gain"), ::testing::HasSubstr("---"))));
	EXPECT_THAT(Lines, ::testing::Contains(::testing::AllOf(::testing::HasSubstr("Cone Inner Angle"), ::testing::HasSubstr("360"))))
		<< "equal values show as numbers";

	Enter(3, "0.4");
	EXPECT_FLOAT_EQ(Listeners[0]->ConeOuterGain, 0.4f);
	EXPECT_FLOAT_EQ(Listeners[1]->ConeOuterGain, 0.4f);
	EXPECT_FLOAT_EQ(Listeners[2]->ConeOuterGain, 0.0f) << "not selected";
	Driver.Frame(Body());
	EXPECT_THAT(Lines, ::testing::Not(::testing::Contains(::testing::HasSubstr("---"))));
}

TEST_F(ListenerSectionTest, TickingActiveUnticksEveryOtherListenerAndUntickingChangesNoOther)
{
	Listeners[1]->Active = true;
	Listeners[2]->Active = true;
	Driver.Click(Fields[0], Body());
	EXPECT_TRUE(Listeners[0]->Active);
	EXPECT_FALSE(Listeners[1]->Active);
	EXPECT_FALSE(Listeners[2]->Active);

	Listeners[2]->Active = true;
	Driver.Frames(30, Body());
	Driver.Click(Fields[0], Body());
	EXPECT_FALSE(Listeners[0]->Active);
	EXPECT_TRUE(Listeners[2]->Active);

	// Ticked with two selected: the copy to the second would make two active; the first stays the one.
	Selected = { Listeners[0], Listeners[1] };
	Driver.Frames(30, Body());
	Driver.Click(Fields[0], Body());
	EXPECT_TRUE(Listeners[0]->Active);
	EXPECT_FALSE(Listeners[1]->Active);
	EXPECT_FALSE(Listeners[2]->Active);
}

TEST_F(ListenerSectionTest, UndoRestoresTheMemberInStoredUnits)
{
	EditorStack& stack = EditorStack::Get();
	Listeners[0]->ConeInnerAngleInRadians = 1.0f;
	const uint64_t before = stack.GetOperationCount();
	Enter(1, "90");
	ASSERT_EQ(stack.GetOperationCount(), before + 1) << "one entry for the typed edit";
	EXPECT_FLOAT_EQ(Listeners[0]->ConeInnerAngleInRadians, 1.5707964f);
	stack.Pop();
	EXPECT_FLOAT_EQ(Listeners[0]->ConeInnerAngleInRadians, 1.0f);
	stack.Advance();
	EXPECT_FLOAT_EQ(Listeners[0]->ConeInnerAngleInRadians, 1.5707964f);
}

TEST(PropertyEditGroupTest, HeaderNoHeaderAndCallbackHandlers)
{
	ImGuiExFrameDriver driver;
	AudioListenerComponent listener;
	std::unique_ptr<PropertyEditGroup> group = PropertyEditGroup::CreateFrom(listener);
	std::vector<std::string> lines;
	Flags<EEditGroupOptions> options = EEditGroupOptions::None;
	const auto body = [&] { lines = Testing::RenderedLines([&] { group->DisplayGroupEdit(options, EEditOptions::MultiEdit); }); };
	driver.Frame(body);
	EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("AUDIO LISTENER COMPONENT")));
	EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("---"))) << "multi-edit with no SameValue shows mixed values";
	options = EEditGroupOptions::NoHeader;
	driver.Frame(body);
	EXPECT_THAT(lines, ::testing::Not(::testing::Contains(::testing::HasSubstr("AUDIO LISTENER COMPONENT"))));
	EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("Outer Gain")));
	EXPECT_EQ(group->GetGroupOptions(), Flags<EEditGroupOptions>(EEditGroupOptions::NoHeader)) << "kept until changed";

	// Added handlers run after the group's own callables; a later Set replaces them all.
	std::vector<std::string> calls;
	group->GetCallbackHandler().ValueChanged.BindLambda([&](void*) { calls.push_back("group"); });
	CallbackHandler added;
	added.ValueChanged.BindLambda([&](void* member) { calls.push_back(member == &listener.ConeOuterGain ? "added gain" : "added"); });
	added.SameValue.BindLambda([](void*) { return true; });
	group->AddCallbackHandler(added);
	for (const auto& edit : group->GetEdits())
		edit->SetCallbackHandler(group->GetCallbackHandler());
	group->GetCallbackHandler().ValueChanged.Invoke(&listener.ConeOuterGain);
	EXPECT_THAT(calls, ::testing::ElementsAre("group", "added gain"));
	driver.Frame(body);
	EXPECT_THAT(lines, ::testing::Not(::testing::Contains(::testing::HasSubstr("---")))) << "SameValue says every object agrees";
}

TEST(PropertyEditGroupTest, AGroupBuiltEveryFrameLeavesNothingBehind)
{
	// The inspector builds and destroys the listener's group in every frame: its rows, its property
	// set and the lambdas its handlers keep must all go with it (LeakSanitizer checks the rest).
	ImGuiExFrameDriver driver;
	Ref<Scene> scene = Ref<Scene>::Create("Frames");
	AudioListenerComponent& first = scene->CreateEntity("A").AddComponent<AudioListenerComponent>();
	AudioListenerComponent& second = scene->CreateEntity("B").AddComponent<AudioListenerComponent>();
	std::weak_ptr<PropertyEditBase> lastRow;
	auto lambdaAlive = std::make_shared<int>(0);
	for (int frame = 0; frame < 120; ++frame)
	{
		driver.Frame([&] {
			std::array<AudioListenerComponent*, 2> selected = { &first, &second };
			EXPECT_FALSE(DrawAudioListenerSection(scene, selected));
			AudioListenerComponentParameterEdit edit(first, scene);
			CallbackHandler handler;
			handler.ValueChanged.BindLambda([keep = lambdaAlive](void*) {});
			edit.AddCallbackHandler(handler);
			edit.DisplayEdit(EEditGroupOptions::NoHeader, EEditOptions::None);
			lastRow = edit.GetGroup().GetEdits().back();
		});
		EXPECT_TRUE(lastRow.expired());
	}
	EXPECT_EQ(lambdaAlive.use_count(), 1) << "no handler copy outlives its group";
}

} // namespace Vorna
