#pragma once

#include <memory>
#include <utility>
#include <vector>

// Callables held as an instance pointer and a stub function. A member function is bound by its
// object's address (the caller keeps the object alive); a lambda is copied to the heap and kept
// alive by shared ownership, so copies of a delegate share one copy of the lambda. Not thread-safe.
namespace Vorna {

template<typename Signature>
class Delegate;

template<typename R, typename... Args>
class Delegate<R(Args...)>
{
public:
	using StubFunction = R (*)(void*, Args...);

	// One bound callable: what is passed to the stub, and the stub.
	struct InvocationElement
	{
		void* Instance = nullptr;
		StubFunction Stub = nullptr;

		R operator()(Args... args) const { return Stub(Instance, std::forward<Args>(args)...); }
	};

	template<typename Lambda>
	void BindLambda(Lambda&& lambda)
	{
		using Stored = std::decay_t<Lambda>;
		auto stored = std::make_shared<Stored>(std::forward<Lambda>(lambda));
		m_Invocation = { stored.get(), &LambdaStub<Stored> };
		m_LambdaStorage = std::move(stored);
	}

	template<typename C, R (C::*Method)(Args...)>
	void BindMember(C* object)
	{
		m_Invocation = { object, &MemberFunctionStub<C, Method> };
		m_LambdaStorage.reset();
	}

	void Unbind()
	{
		m_Invocation = {};
		m_LambdaStorage.reset();
	}

	bool IsBound() const { return m_Invocation.Stub != nullptr; }

	// Calling an unbound delegate is a programming error.
	R Invoke(Args... args) const { return m_Invocation(std::forward<Args>(args)...); }

	const InvocationElement& GetInvocation() const { return m_Invocation; }
	const std::shared_ptr<void>& GetLambdaStorage() const { return m_LambdaStorage; }

	template<typename Lambda>
	static R LambdaStub(void* instance, Args... args)
	{
		return (*static_cast<Lambda*>(instance))(std::forward<Args>(args)...);
	}

	template<typename C, R (C::*Method)(Args...)>
	static R MemberFunctionStub(void* instance, Args... args)
	{
		return (static_cast<C*>(instance)->*Method)(std::forward<Args>(args)...);
	}

private:
	InvocationElement m_Invocation;
	std::shared_ptr<void> m_LambdaStorage;
};

template<typename Signature>
class MulticastDelegate;

// Every bound callable, called in binding order with the same arguments.
template<typename... Args>
class MulticastDelegate<void(Args...)>
{
public:
	using SingleDelegate = Delegate<void(Args...)>;
	using InvocationElement = typename SingleDelegate::InvocationElement;

	template<typename Lambda>
	void BindLambda(Lambda&& lambda)
	{
		SingleDelegate single;
		single.BindLambda(std::forward<Lambda>(lambda));
		Add(single);
	}

	template<typename C, void (C::*Method)(Args...)>
	void BindMember(C* object)
	{
		SingleDelegate single;
		single.template BindMember<C, Method>(object);
		Add(single);
	}

	// Appends the other delegate's callables after this one's, sharing their lambda copies.
	void Append(const MulticastDelegate& other)
	{
		m_Invocations.insert(m_Invocations.end(), other.m_Invocations.begin(), other.m_Invocations.end());
		m_LambdaStorage.insert(m_LambdaStorage.end(), other.m_LambdaStorage.begin(), other.m_LambdaStorage.end());
	}

	void Clear()
	{
		m_Invocations.clear();
		m_LambdaStorage.clear();
	}

	bool IsBound() const { return !m_Invocations.empty(); }
	size_t GetSize() const { return m_Invocations.size(); }

	// The callables must not bind to or clear this delegate while it calls them.
	void Invoke(Args... args) const
	{
		for (const InvocationElement& invocation : m_Invocations)
			invocation(args...);
	}

private:
	void Add(const SingleDelegate& single)
	{
		m_Invocations.push_back(single.GetInvocation());
		if (single.GetLambdaStorage())
			m_LambdaStorage.push_back(single.GetLambdaStorage());
	}

	std::vector<InvocationElement> m_Invocations;
	std::vector<std::shared_ptr<void>> m_LambdaStorage;
};

} // namespace Vorna
