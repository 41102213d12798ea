#include "Vorna/Animation/MotionGraph/IdentifierNames.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace Vorna::MotionGraph {

namespace {

struct NameTable
{
	std::shared_mutex Mutex; // guards Names
	std::unordered_map<uint32_t, std::string> Names;
};

NameTable& GetTable()
{
	static NameTable table;
	return table;
}

} // namespace

void RegisterIdentifier(const Identifier& id, std::string_view name)
{
	NameTable& table = GetTable();
	std::unique_lock lock(table.Mutex);
	table.Names.insert_or_assign(id.GetHash(), std::string(name));
}

void RegisterIdentifier(const Identifier& id)
{
	if (!id.GetName().empty())
		RegisterIdentifier(id, id.GetName());
}

std::string GetName(const Identifier& id)
{
	NameTable& table = GetTable();
	std::shared_lock lock(table.Mutex);
	const auto found = table.Names.find(id.GetHash());
	return found == table.Names.end() ? std::string() : found->second;
}

} // namespace Vorna::MotionGraph
