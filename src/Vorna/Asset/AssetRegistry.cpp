#include "Vorna/Asset/AssetRegistry.h"

#include <algorithm>
#include <string_view>

namespace Vorna {

namespace {

// Whether lexical normalisation would leave the path's text as it is: a relative path whose
// components are neither empty, "." nor "..". Registry paths almost always are, and checking costs
// far less than normalising.
bool IsNormalRelativePath(std::string_view text)
{
	if (text.empty() || text.front() == '/' || text.back() == '/')
		return false;
	size_t start = 0;
	while (start <= text.size())
	{
		const size_t end = std::min(text.find('/', start), text.size());
		const std::string_view component = text.substr(start, end - start);
		if (component.empty() || component == "." || component == "..")
			return false;
		start = end + 1;
	}
	return true;
}

} // namespace

std::string AssetRegistry::PathKey(const std::filesystem::path& filePath)
{
	if (IsNormalRelativePath(filePath.native()))
		return filePath.native();
	return filePath.lexically_normal().generic_string();
}

void AssetRegistry::Reserve(size_t count)
{
	m_AssetRegistry.reserve(count);
	m_PathIndex.reserve(count);
}

void AssetRegistry::RemoveFromPathIndex(AssetHandle handle, const std::filesystem::path& filePath)
{
	auto [first, last] = m_PathIndex.equal_range(PathKey(filePath));
	for (auto it = first; it != last; ++it)
	{
		if (it->second == handle)
		{
			m_PathIndex.erase(it);
			return;
		}
	}
}

void AssetRegistry::Set(AssetHandle handle, const AssetMetadata& metadata)
{
	auto [it, inserted] = m_AssetRegistry.try_emplace(handle, metadata);
	if (!inserted)
	{
		const bool samePath = it->second.FilePath == metadata.FilePath;
		if (!samePath)
			RemoveFromPathIndex(handle, it->second.FilePath);
		it->second = metadata;
		if (samePath)
			return;
	}
	m_PathIndex.emplace(PathKey(metadata.FilePath), handle);
}

void AssetRegistry::Remove(AssetHandle handle)
{
	const auto it = m_AssetRegistry.find(handle);
	if (it == m_AssetRegistry.end())
		return;
	RemoveFromPathIndex(handle, it->second.FilePath);
	m_AssetRegistry.erase(it);
}

void AssetRegistry::Clear()
{
	m_AssetRegistry.clear();
	m_PathIndex.clear();
}

AssetHandle AssetRegistry::FindByPath(const std::filesystem::path& filePath) const
{
	const auto it = m_PathIndex.find(PathKey(filePath));
	return it == m_PathIndex.end() ? AssetHandle(0) : it->second;
}

} // namespace Vorna
