#include "Vorna/Core/Ref.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace Vorna {

namespace {

// Counts destructions so tests can prove an object dies exactly once.
struct Tracked : RefCounted
{
	explicit Tracked(std::atomic<int>* destroyed = nullptr) : Destroyed(destroyed) {}
	~Tracked() override
	{
		if (Destroyed)
			++*Destroyed;
	}
	std::atomic<int>* Destroyed;
};

struct Derived : Tracked
{
	using Tracked::Tracked;
};

struct Node : RefCounted
{
	Node(int value, Ref<Node> next) : Value(value), Next(std::move(next)) {}
	int Value;
	Ref<Node> Next;
};

} // namespace

TEST(RefTest, CountsAcrossCopyMoveAndAssignment)
{
	std::atomic<int> destroyed = 0;
	void* address = nullptr;
	{
		Ref<Tracked> a = Ref<Tracked>::Create(&destroyed);
		address = a.Raw();
		EXPECT_EQ(a->GetReferenceCount(), 1u);
		EXPECT_TRUE(RefUtils::IsLive(address));

		Ref<Tracked> b = a;
		EXPECT_EQ(a->GetReferenceCount(), 2u);

		Ref<Tracked> c = std::move(b);
		EXPECT_FALSE(b);
		EXPECT_EQ(a->GetReferenceCount(), 2u);

		c = c; // self-assignment
		a = c; // same object through another Ref
		EXPECT_EQ(a->GetReferenceCount(), 2u);

		c = std::move(c); // self-move keeps the object
		EXPECT_TRUE(c);
		EXPECT_EQ(a->GetReferenceCount(), 2u);

		Ref<RefCounted> base = a; // conversion shares the one count
		EXPECT_EQ(a->GetReferenceCount(), 3u);
		EXPECT_TRUE(base == a);
		EXPECT_EQ(destroyed, 0);
	}
	EXPECT_EQ(destroyed, 1);
	EXPECT_FALSE(RefUtils::IsLive(address));
}

TEST(RefTest, AssigningTheNextNodeOfAListWalksItSafely)
{
	Ref<Node> node = Ref<Node>::Create(1, Ref<Node>::Create(2, Ref<Node>::Create(3, nullptr)));
	node = std::move(node->Next); // the old head owns the source
	ASSERT_TRUE(node);
	EXPECT_EQ(node->Value, 2);
	EXPECT_EQ(node->GetReferenceCount(), 1u);

	node = node->Next; // copy form
	ASSERT_TRUE(node);
	EXPECT_EQ(node->Value, 3);
	EXPECT_EQ(node->GetReferenceCount(), 1u);
}

TEST(RefTest, TwoThreadsReleasingTheLastReferencesDestroyOnce)
{
	for (int round = 0; round < 500; ++round)
	{
		std::atomic<int> destroyed = 0;
		Ref<Tracked> first = Ref<Tracked>::Create(&destroyed);
		Ref<Tracked> second = first;
		std::atomic<bool> go = false;
		std::thread a([&] { while (!go) {} first = nullptr; });
		std::thread b([&] { while (!go) {} second = nullptr; });
		go = true;
		a.join();
		b.join();
		ASSERT_EQ(destroyed, 1) << "round " << round;
	}
}

TEST(WeakRefTest, AliveUntilTheLastReferenceGoes)
{
	WeakRef<Tracked> weak;
	EXPECT_FALSE(weak.IsAlive());
	{
		Ref<Tracked> strong = Ref<Tracked>::Create();
		weak = strong;
		EXPECT_TRUE(weak.IsAlive());
		EXPECT_TRUE(weak == strong);
		Ref<Tracked> other = Ref<Tracked>::Create();
		EXPECT_FALSE(weak == other);
		EXPECT_EQ(weak.Lock(), strong);
	}
	EXPECT_FALSE(weak.IsAlive());
	EXPECT_FALSE(weak.Lock());
}

TEST(WeakRefTest, CannotResurrectAnObjectBeingDestroyed)
{
	struct SelfWatcher : RefCounted
	{
		~SelfWatcher() override { LockedDuringDestruction = static_cast<bool>(Self.Lock()); }
		WeakRef<SelfWatcher> Self;
		bool& LockedDuringDestruction;
		explicit SelfWatcher(bool& locked) : LockedDuringDestruction(locked) {}
	};

	bool locked = true;
	Ref<SelfWatcher> object = Ref<SelfWatcher>::Create(locked);
	object->Self = object;
	object = nullptr;
	EXPECT_FALSE(locked);
}

TEST(WeakRefTest, NewObjectAtTheSameAddressIsNotTheOldOne)
{
	alignas(Tracked) unsigned char storage[sizeof(Tracked)];
	auto* first = new (storage) Tracked();
	WeakRef<Tracked> weak(first);
	first->~Tracked();

	auto* second = new (storage) Tracked();
	EXPECT_TRUE(RefUtils::IsLive(second));
	EXPECT_FALSE(weak.IsAlive());
	EXPECT_FALSE(weak.Lock());
	second->~Tracked();
}

TEST(RefUtilsTest, RemovingAnUnknownAddressDoesNothing)
{
	int notAnObject = 0;
	RefUtils::RemoveFromLiveReferences(&notAnObject);
	EXPECT_FALSE(RefUtils::IsLive(&notAnObject));
}

} // namespace Vorna
