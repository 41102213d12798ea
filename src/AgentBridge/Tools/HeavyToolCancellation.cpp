#include "AgentBridge/Tools/HeavyToolCancellation.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Vorna {

namespace {

std::mutex s_FlagsMutex;
std::vector<HeavyToolCancellation::Flag> s_Flags;

} // namespace

HeavyToolCancellation::Scope::Scope() : m_Flag(std::make_shared<std::atomic<bool>>(false))
{
	std::lock_guard lock(s_FlagsMutex);
	s_Flags.push_back(m_Flag);
}

HeavyToolCancellation::Scope::~Scope()
{
	std::lock_guard lock(s_FlagsMutex);
	s_Flags.erase(std::remove(s_Flags.begin(), s_Flags.end(), m_Flag), s_Flags.end());
}

void HeavyToolCancellation::CancelAll()
{
	std::lock_guard lock(s_FlagsMutex);
	for (const Flag& flag : s_Flags)
		flag->store(true);
}

} // namespace Vorna
