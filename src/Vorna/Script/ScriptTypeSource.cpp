#include "Vorna/Script/ScriptTypeSource.h"

#include <mutex>

namespace Vorna {

namespace {

class NoLoadedTypes final : public ScriptTypeSource
{
public:
	std::optional<TypeId> FindType(const std::string&) const override { return std::nullopt; }
	std::vector<TypeId> GetAllLoadedTypes() const override { return {}; }
	std::string GetFullName(TypeId) const override { return {}; }
	ReflectedType Describe(TypeId) const override { return {}; }
};

std::mutex s_SourceMutex;
std::shared_ptr<const ScriptTypeSource> s_Source;

} // namespace

std::shared_ptr<const ScriptTypeSource> ScriptTypeSource::Get()
{
	static const auto s_None = std::make_shared<const NoLoadedTypes>();
	std::lock_guard lock(s_SourceMutex);
	return s_Source ? s_Source : s_None;
}

std::shared_ptr<const ScriptTypeSource> ScriptTypeSource::Set(std::shared_ptr<const ScriptTypeSource> source)
{
	std::lock_guard lock(s_SourceMutex);
	std::swap(s_Source, source);
	return source;
}

} // namespace Vorna
