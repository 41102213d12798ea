#include "Vorna/Asset/AssetPaths.h"

#include <algorithm>

namespace Vorna::AssetPaths {

namespace {

// Drops a trailing separator so "Assets/" and "Assets" compare alike.
std::filesystem::path Normalise(const std::filesystem::path& path)
{
	std::filesystem::path normal = path.lexically_normal();
	if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
		normal = normal.parent_path();
	return normal;
}

bool StartsWith(const std::filesystem::path& path, const std::filesystem::path& prefix)
{
	return std::mismatch(prefix.begin(), prefix.end(), path.begin(), path.end()).first == prefix.end();
}

} // namespace

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& directory)
{
	const std::filesystem::path normalDirectory = Normalise(directory);
	return !normalDirectory.empty() && StartsWith(Normalise(path), normalDirectory);
}

std::filesystem::path GetRelativePath(const std::filesystem::path& path, const std::filesystem::path& assetDirectory)
{
	const std::filesystem::path normal = Normalise(path);
	if (assetDirectory.empty())
		return normal;

	if (IsInside(normal, assetDirectory))
		return normal.lexically_relative(Normalise(assetDirectory));

	// The same folder may be named through links or a relative form: compare resolved paths.
	if (normal.is_absolute())
	{
		std::error_code error;
		const std::filesystem::path resolvedPath = std::filesystem::weakly_canonical(std::filesystem::absolute(normal), error);
		const std::filesystem::path resolvedDirectory = error ? std::filesystem::path() : std::filesystem::weakly_canonical(std::filesystem::absolute(assetDirectory), error);
		if (!error && IsInside(resolvedPath, resolvedDirectory))
			return resolvedPath.lexically_relative(Normalise(resolvedDirectory));
	}
	return normal;
}

} // namespace Vorna::AssetPaths
