#pragma once

#include "Vorna/Core/Ref.h"

#include <filesystem>

namespace Vorna {

class UserPreferences;

// Writes the user's preferences to their YAML file (root "UserPrefs") and reads them back.
// Main thread.
class UserPreferencesSerializer
{
public:
	explicit UserPreferencesSerializer(const Ref<UserPreferences>& preferences);

	// Replaces the file through a temporary sibling, so it is always either the old or the new
	// whole file, and records `file` as the preferences' path. False (logged) when it could not be
	// written; the old file then stays.
	bool Serialize(const std::filesystem::path& file);

	// Reads the file into the preferences: entries read replace those of the same path, and the
	// recent lists end up newest first. A missing file or one without "UserPrefs" changes nothing
	// and gives false. A file that does not parse, or lacks a required key, is logged and gives
	// false with the preferences unchanged, but its path is recorded so the next save repairs it.
	bool Deserialize(const std::filesystem::path& file);

private:
	Ref<UserPreferences> m_Preferences;
};

} // namespace Vorna
