#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace Vorna {

// Process-wide set of the addresses of every living reference-counted object. Each entry also
// carries a generation number, so a weak reference to a destroyed object never mistakes a new
// object at the same address for its own. Any thread; one lock held only for the set operation.
namespace RefUtils {
void AddToLiveReferences(void* instance);
void RemoveFromLiveReferences(void* instance);
// True while some reference-counted object lives at this address.
bool IsLive(void* instance);
// Generation of the object now at this address; 0 when none lives there.
uint64_t GetGeneration(void* instance);
// True while the object that had this generation still lives at this address.
bool IsLive(void* instance, uint64_t generation);
} // namespace RefUtils

// Base of every engine object with shared lifetime. The count lives in the object.
class RefCounted
{
public:
	RefCounted() { RefUtils::AddToLiveReferences(this); }
	// A copied object starts with its own count and its own entry in the live set.
	RefCounted(const RefCounted&) : RefCounted() {}
	RefCounted& operator=(const RefCounted&) { return *this; }
	virtual ~RefCounted() { RefUtils::RemoveFromLiveReferences(this); }

	void AddReference() const { m_ReferenceCount.fetch_add(1); }
	// Returns the count after the release.
	uint32_t ReleaseReference() const { return m_ReferenceCount.fetch_sub(1) - 1; }
	uint32_t GetReferenceCount() const { return m_ReferenceCount.load(); }

private:
	friend bool TryPromote(const RefCounted* instance, uint64_t generation);
	mutable std::atomic<uint32_t> m_ReferenceCount = 0;
};

// Adds a reference only when the object with this generation is still live and not already on
// its way to destruction (count above zero). Used to turn a WeakRef into a Ref.
bool TryPromote(const RefCounted* instance, uint64_t generation);

// Intrusive counted pointer; one pointer wide. A non-empty Ref owns one unit of the count.
template<typename T>
class Ref
{
public:
	Ref() = default;
	Ref(std::nullptr_t) {}
	Ref(T* instance) : m_Instance(instance) { AddReference(); }

	Ref(const Ref& other) : m_Instance(other.m_Instance) { AddReference(); }
	Ref(Ref&& other) noexcept : m_Instance(std::exchange(other.m_Instance, nullptr)) {}

	// Conversion to a Ref of a base class is implicit; to a derived class it must be asked for.
	template<typename T2>
	explicit(!std::is_convertible_v<T2*, T*>) Ref(const Ref<T2>& other) : m_Instance(static_cast<T*>(other.m_Instance)) { AddReference(); }
	template<typename T2>
	explicit(!std::is_convertible_v<T2*, T*>) Ref(Ref<T2>&& other) : m_Instance(static_cast<T*>(std::exchange(other.m_Instance, nullptr))) {}

	~Ref() { Release(std::exchange(m_Instance, nullptr)); }

	Ref& operator=(std::nullptr_t)
	{
		Release(std::exchange(m_Instance, nullptr));
		return *this;
	}

	// The new reference is taken and stored before the old one is released, so assigning a Ref
	// to the same object, or to an object owned by the old one, is safe.
	Ref& operator=(const Ref& other)
	{
		if (this != &other)
			Assign(other.m_Instance);
		return *this;
	}

	template<typename T2>
	Ref& operator=(const Ref<T2>& other)
	{
		Assign(static_cast<T*>(other.m_Instance));
		return *this;
	}

	// The source is read and emptied before the old object is released: `node = std::move(node->Next)`
	// must not touch `node->Next` after the old node is gone.
	Ref& operator=(Ref&& other) noexcept
	{
		if (this != &other)
			Release(std::exchange(m_Instance, std::exchange(other.m_Instance, nullptr)));
		return *this;
	}

	template<typename T2>
	Ref& operator=(Ref<T2>&& other)
	{
		Release(std::exchange(m_Instance, static_cast<T*>(std::exchange(other.m_Instance, nullptr))));
		return *this;
	}

	explicit operator bool() const { return m_Instance != nullptr; }

	T* operator->() const { return m_Instance; }
	T& operator*() const { return *m_Instance; }
	T* Raw() const { return m_Instance; }

	void Reset(T* instance = nullptr)
	{
		if (instance)
			instance->AddReference();
		Release(std::exchange(m_Instance, instance));
	}

	template<typename T2>
	Ref<T2> As() const { return Ref<T2>(*this); }

	template<typename... Args>
	static Ref<T> Create(Args&&... args)
	{
		return Ref<T>(new T(std::forward<Args>(args)...));
	}

	template<typename T2>
	bool operator==(const Ref<T2>& other) const { return static_cast<const void*>(m_Instance) == static_cast<const void*>(other.m_Instance); }
	bool operator==(std::nullptr_t) const { return m_Instance == nullptr; }

private:
	template<typename T2>
	friend class Ref;

	void AddReference() const
	{
		if (m_Instance)
			m_Instance->AddReference();
	}

	void Assign(T* incoming)
	{
		if (incoming)
			incoming->AddReference();
		Release(std::exchange(m_Instance, incoming));
	}

	static void Release(T* instance)
	{
		if (instance && instance->ReleaseReference() == 0)
			delete instance;
	}

	T* m_Instance = nullptr;
};

// Non-owning reference whose liveness is checked against the live set. Promote with Lock()
// before using the object from code that does not otherwise keep it alive.
template<typename T>
class WeakRef
{
public:
	WeakRef() = default;
	WeakRef(std::nullptr_t) {}
	WeakRef(const Ref<T>& ref) : WeakRef(ref.Raw()) {}
	WeakRef(T* instance) : m_Instance(instance), m_Generation(instance ? RefUtils::GetGeneration(AsBase(instance)) : 0) {}

	bool IsAlive() const { return m_Instance && RefUtils::IsLive(AsBase(m_Instance), m_Generation); }
	explicit operator bool() const { return IsAlive(); }

	// A strong reference, or an empty one when the object is gone or being destroyed.
	Ref<T> Lock() const
	{
		if (!m_Instance || !TryPromote(m_Instance, m_Generation))
			return {};
		Ref<T> strong(m_Instance); // adds a second unit; drop the one TryPromote took
		m_Instance->ReleaseReference();
		return strong;
	}

	T* operator->() const { return m_Instance; }
	T& operator*() const { return *m_Instance; }
	T* Raw() const { return m_Instance; }

	bool operator==(const WeakRef& other) const { return m_Instance == other.m_Instance; }
	bool operator==(const Ref<T>& other) const { return m_Instance == other.Raw(); }

private:
	static void* AsBase(T* instance) { return const_cast<RefCounted*>(static_cast<const RefCounted*>(instance)); }

	T* m_Instance = nullptr;
	uint64_t m_Generation = 0;
};

} // namespace Vorna
