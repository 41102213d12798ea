#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace Vorna::RHI {

// Base of every RHI object: an intrusive, thread-safe reference count. Objects are created with a
// count of 0 and deleted when the last RefCountPtr lets go.
class IResource
{
public:
	virtual ~IResource() = default;

	IResource() = default;
	IResource(const IResource&) = delete;
	IResource& operator=(const IResource&) = delete;

	uint32_t AddRef() { return ++m_RefCount; }
	uint32_t Release()
	{
		const uint32_t count = --m_RefCount;
		if (count == 0)
			delete this;
		return count;
	}

private:
	std::atomic<uint32_t> m_RefCount = 0;
};

// Owning handle of an RHI object; copying adds a reference, destruction or reassignment drops one.
template<typename T>
class RefCountPtr
{
public:
	RefCountPtr() = default;
	RefCountPtr(std::nullptr_t) {}
	RefCountPtr(T* object) : m_Object(object) { Acquire(); }
	RefCountPtr(const RefCountPtr& other) : m_Object(other.m_Object) { Acquire(); }
	template<typename U>
	RefCountPtr(const RefCountPtr<U>& other) : m_Object(other.Get()) { Acquire(); }
	RefCountPtr(RefCountPtr&& other) noexcept : m_Object(std::exchange(other.m_Object, nullptr)) {}
	~RefCountPtr() { Drop(); }

	RefCountPtr& operator=(const RefCountPtr& other)
	{
		RefCountPtr(other).Swap(*this);
		return *this;
	}
	RefCountPtr& operator=(RefCountPtr&& other) noexcept
	{
		RefCountPtr(std::move(other)).Swap(*this);
		return *this;
	}
	RefCountPtr& operator=(std::nullptr_t)
	{
		Drop();
		return *this;
	}

	T* Get() const { return m_Object; }
	T* operator->() const { return m_Object; }
	T& operator*() const { return *m_Object; }
	operator T*() const { return m_Object; }
	explicit operator bool() const { return m_Object != nullptr; }

	void Swap(RefCountPtr& other) noexcept { std::swap(m_Object, other.m_Object); }

	// Drops the reference and nulls the handle.
	void Reset() { Drop(); }

private:
	void Acquire()
	{
		if (m_Object)
			m_Object->AddRef();
	}
	void Drop()
	{
		if (T* object = std::exchange(m_Object, nullptr))
			object->Release();
	}

	T* m_Object = nullptr;
};

} // namespace Vorna::RHI
