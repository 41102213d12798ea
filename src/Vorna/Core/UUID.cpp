#include "Vorna/Core/UUID.h"

#include <limits>
#include <mutex>
#include <random>

namespace Vorna {

namespace {

// Seeded once per run from the system's random device; draws are serialised because background
// threads make identifiers too.
struct Generators
{
	std::random_device Device;
	std::mt19937_64 Engine64;
	std::uniform_int_distribution<uint64_t> Distribution64{ 0, std::numeric_limits<uint64_t>::max() };
	std::mt19937 Engine32;
	std::uniform_int_distribution<uint32_t> Distribution32{ 0, std::numeric_limits<uint32_t>::max() };
	std::mutex Mutex; // guards both engines and distributions

	Generators()
	{
		Engine64.seed(Device());
		Engine32.seed(Device());
	}
};

Generators& GetGenerators()
{
	static Generators s_Generators;
	return s_Generators;
}

} // namespace

UUID::UUID()
{
	Generators& generators = GetGenerators();
	std::scoped_lock lock(generators.Mutex);
	m_UUID = generators.Distribution64(generators.Engine64);
}

UUID32::UUID32()
{
	Generators& generators = GetGenerators();
	std::scoped_lock lock(generators.Mutex);
	m_UUID = generators.Distribution32(generators.Engine32);
}

} // namespace Vorna
