#pragma once

#include "Vorna/Core/ECS/EntityHandle.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Vorna::ECS {

class Registry;

// The listeners of one component event (construction, update or destruction) of one storage.
// Listeners run in the order in which they were connected and receive the registry and the
// entity. Main thread only, like the registry that owns it.
class Signal
{
public:
	using Function = void (*)(void* instance, Registry& registry, EntityHandle entity);

	// Calls every listener in connection order. A listener may connect or disconnect others
	// while it runs; the walk goes by position, so it never touches freed storage.
	void publish(Registry& registry, EntityHandle entity) const
	{
		for (size_t i = 0; i < m_Listeners.size(); ++i)
		{
			const Listener listener = m_Listeners[i];
			listener.Call(listener.Instance, registry, entity);
		}
	}

	bool empty() const { return m_Listeners.empty(); }
	size_t size() const { return m_Listeners.size(); }

private:
	friend class Sink;

	struct Listener
	{
		Function Call;
		void* Instance;

		bool operator==(const Listener&) const = default;
	};

	std::vector<Listener> m_Listeners;
};

// The connecting side of a Signal: `registry.on_construct<T>().connect<&Scene::OnTConstruct>(this)`.
// A listener is a member function `void (Registry&, EntityHandle)` bound to an instance, or a
// free function with that signature.
class Sink
{
public:
	explicit Sink(Signal& signal) : m_Signal(&signal) {}

	// Connects a member function of an instance. Connecting the same pair again replaces the old
	// connection, so each pair is called once.
	template<auto Candidate, typename Instance>
	void connect(Instance* instance)
	{
		disconnect<Candidate>(instance);
		m_Signal->m_Listeners.push_back({ &MemberThunk<Candidate, Instance>, ToPayload(instance) });
	}

	// Connects a free function, once.
	template<auto Candidate>
	void connect()
	{
		disconnect<Candidate>();
		m_Signal->m_Listeners.push_back({ &FreeThunk<Candidate>, nullptr });
	}

	template<auto Candidate, typename Instance>
	void disconnect(Instance* instance)
	{
		std::erase(m_Signal->m_Listeners, Signal::Listener{ &MemberThunk<Candidate, Instance>, ToPayload(instance) });
	}

	template<auto Candidate>
	void disconnect()
	{
		std::erase(m_Signal->m_Listeners, Signal::Listener{ &FreeThunk<Candidate>, nullptr });
	}

	// Disconnects every listener bound to this instance.
	void disconnect(const void* instance)
	{
		std::erase_if(m_Signal->m_Listeners, [instance](const Signal::Listener& listener) { return listener.Instance == instance; });
	}

private:
	template<typename Instance>
	static void* ToPayload(Instance* instance) { return const_cast<void*>(static_cast<const void*>(instance)); }

	template<auto Candidate, typename Instance>
	static void MemberThunk(void* instance, Registry& registry, EntityHandle entity)
	{
		std::invoke(Candidate, *static_cast<Instance*>(instance), registry, entity);
	}

	template<auto Candidate>
	static void FreeThunk(void*, Registry& registry, EntityHandle entity)
	{
		std::invoke(Candidate, registry, entity);
	}

	Signal* m_Signal;
};

} // namespace Vorna::ECS
