#include "Vorna/Physics/Bullet/BulletScene.h"

#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptHost.h"

#include "BulletWorldFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace Vorna {

namespace {

// A script runtime whose objects are their entities' UUIDs; records "Name.Method(other's name)"
// for the contact methods.
class RecordingScriptHost : public ScriptHost
{
public:
	static constexpr uint64_t ScriptClass = 77;

	std::map<uint64_t, std::string> Names; // entity UUID → name
	std::vector<std::string> Calls;

	bool IsClientScript(UUID scriptClass) const override { return scriptClass == ScriptClass; }
	bool IsServerScript(UUID) const override { return false; }
	std::vector<ScriptFieldInfo> GetFields(UUID) const override { return {}; }
	ManagedObject CreateObject(UUID, uint64_t entityID, const EntityScriptStorage&) override { return ManagedObject(reinterpret_cast<void*>(entityID)); }
	void DestroyObject(const ManagedObject&) override {}
	void InvokeMethod(const ManagedObject& object, std::string_view method, const ScriptArgument& argument) override
	{
		if (method.find("Collision") == std::string_view::npos && method.find("Trigger") == std::string_view::npos)
			return;
		const uint64_t self = reinterpret_cast<uint64_t>(object.GetHandle());
		const uint64_t* other = std::get_if<uint64_t>(&argument);
		Calls.push_back(Names[self] + "." + std::string(method) + "(" + (other ? Names[*other] : "?") + ")");
	}
	bool InvokeStaticMethod(std::string_view, std::string_view, float) override { return false; }
};

class BulletContactEventTest : public TestSupport::BulletWorldFixture
{
protected:
	void SetUp() override
	{
		BulletWorldFixture::SetUp();
		auto host = std::make_unique<RecordingScriptHost>();
		Host = host.get();
		ScriptEngine::GetMutable().SetHost(std::move(host));
	}

	void TearDown() override
	{
		if (GetScene().IsPlaying())
			GetScene().OnRuntimeStop();
		ScriptEngine::GetMutable().SetHost(nullptr);
		BulletWorldFixture::TearDown();
	}

	Entity AddScriptedBox(const std::string& name, const glm::vec3& position, EBodyType type, const glm::vec3& halfSize = glm::vec3(0.5f))
	{
		Entity entity = AddBox(name, position, type, halfSize);
		entity.AddComponent<ScriptComponent>().ScriptID = RecordingScriptHost::ScriptClass;
		Host->Names[entity.GetUUID()] = name;
		return entity;
	}

	void Play(int frames)
	{
		if (!GetScene().IsPlaying())
		{
			GetScene().GetTimeManager().SetClock([] { return int64_t(1'000'000'000); });
			GetScene().OnRuntimeStart();
		}
		for (int i = 0; i < frames; ++i)
			GetScene().OnUpdateRuntime(StepSeconds);
	}

	RecordingScriptHost* Host = nullptr;
};

} // namespace

// A box dropped on another: each script hears once of the other when they meet, and nothing more while they rest.
TEST_F(BulletContactEventTest, InPlayCollidingBodiesCallBothScriptsOnce)
{
	AddScriptedBox("A", { 0.0f, 2.0f, 0.0f }, EBodyType::Dynamic);
	AddScriptedBox("B", { 0.0f, 0.0f, 0.0f }, EBodyType::Static);
	Play(120);
	ASSERT_EQ(Host->Calls.size(), 2u) << ::testing::PrintToString(Host->Calls);
	EXPECT_THAT(Host->Calls, ::testing::UnorderedElementsAre("A.OnCollisionBeginInternal(B)", "B.OnCollisionBeginInternal(A)"));
}

// A box falling through a sensor: one begin and one end for each script.
TEST_F(BulletContactEventTest, ABodyFallingThroughATriggerBeginsAndEndsOnce)
{
	AddScriptedBox("Faller", { 0.0f, 3.0f, 0.0f }, EBodyType::Dynamic);
	Entity sensor = AddScriptedBox("Sensor", { 0.0f, 0.0f, 0.0f }, EBodyType::Static, { 2.0f, 0.5f, 2.0f });
	sensor.GetComponent<RigidBodyComponent>().IsTrigger = true;
	Play(120);
	EXPECT_THAT(Host->Calls, ::testing::UnorderedElementsAre("Faller.OnTriggerBeginInternal(Sensor)", "Sensor.OnTriggerBeginInternal(Faller)",
								 "Faller.OnTriggerEndInternal(Sensor)", "Sensor.OnTriggerEndInternal(Faller)"));
	ASSERT_EQ(Host->Calls.size(), 4u);
	EXPECT_THAT(Host->Calls[0], ::testing::HasSubstr("Begin"));
	EXPECT_THAT(Host->Calls[3], ::testing::HasSubstr("End"));
}

// Outside Play the same fall raises nothing.
TEST_F(BulletContactEventTest, OutsidePlayContactsRaiseNoEvents)
{
	Entity a = AddScriptedBox("A", { 0.0f, 2.0f, 0.0f }, EBodyType::Dynamic);
	Entity b = AddScriptedBox("B", { 0.0f, 0.0f, 0.0f }, EBodyType::Static);
	for (Entity entity : { a, b })
		entity.GetComponent<ScriptComponent>().ManagedInstance = ManagedObject(reinterpret_cast<void*>(uint64_t(entity.GetUUID())));
	MakeWorld();
	Step(120);
	EXPECT_NEAR(Body(a)->GetTranslation().y, 1.0f, 0.02f) << "they did collide";
	EXPECT_THAT(Host->Calls, ::testing::IsEmpty());
}

// Restitution is the larger of the two (0.6, not Bullet's product 0.06) and friction the product
// (0.5 × 0.4 = 0.2), outside Play as in it.
TEST_F(BulletContactEventTest, SurfacesCombineAsProductFrictionAndLargestRestitution)
{
	Entity floor = AddFloor();
	floor.GetComponent<BoxColliderComponent>().Friction = 0.5f;
	floor.GetComponent<BoxColliderComponent>().Restitution = 0.1f;
	Entity ball = AddBox("Ball", { 0.0f, 2.5f, 0.0f }, EBodyType::Dynamic);
	ball.GetComponent<BoxColliderComponent>().Friction = 0.4f;
	ball.GetComponent<BoxColliderComponent>().Restitution = 0.6f;
	Entity slider = AddBox("Slider", { 10.0f, 0.5f, 0.0f }, EBodyType::Dynamic);
	slider.GetComponent<BoxColliderComponent>().Friction = 0.4f;
	slider.GetComponent<BoxColliderComponent>().Restitution = 0.0f;
	MakeWorld();
	Body(slider)->SetLinearVelocity({ 4.0f, 0.0f, 0.0f });

	// Falling 2 m the ball meets the floor at √(2g·2) ≈ 6.3 m/s and rises again at 0.6 of it: about 0.72 m.
	float lowest = 10.0f, highestAfterBounce = 0.0f;
	for (int i = 0; i < 90; ++i)
	{
		Step();
		const float y = Body(ball)->GetTranslation().y;
		if (y < lowest)
			lowest = y;
		else if (lowest < 0.6f)
			highestAfterBounce = std::max(highestAfterBounce, y - 0.5f);
	}
	EXPECT_NEAR(highestAfterBounce, 0.72f, 0.15f);

	// Sliding at 4 m/s under friction 0.2 the slider slows by 0.2 g and stops after v² / (2 · 0.2 g) ≈ 4.08 m.
	Step(180);
	EXPECT_NEAR(Body(slider)->GetTranslation().x - 10.0f, 4.08f, 0.3f);
}

} // namespace Vorna
