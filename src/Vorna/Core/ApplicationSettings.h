#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace Vorna {

// Named text values read from the application settings file ("App.vsettings": a YAML map under the
// root key "Vorna Application Settings"). Values are kept as text and converted when read as
// numbers. Main thread.
class ApplicationSettings
{
public:
	// Stores the path as given (a relative path follows the working directory at each access),
	// then reads the file.
	explicit ApplicationSettings(std::filesystem::path filePath);

	// Merges the file's entries into the store (existing keys overwritten, others kept). Returns
	// false, changing nothing, when the file cannot be read, has no root key, or is malformed (not
	// YAML, or the root key not a map of scalars); a malformed file is logged.
	bool Deserialize();
	// Writes the whole store, creating missing parent folders; the file is replaced whole through
	// a temporary sibling. Returns false, with a log line, when it cannot be written.
	bool Serialize() const;

	bool HasKey(std::string_view key) const;
	// The stored text, else the default.
	std::string Get(std::string_view key, std::string_view defaultValue = "") const;
	// The stored text as a number (leading white space skipped, trailing text ignored); the default
	// when the key is missing or its text does not start with a number in range.
	float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
	// The stored text as a base-10 integer (so "3.7" gives 3); the default as for GetFloat.
	int GetInt(std::string_view key, int defaultValue = 0) const;

	void Set(std::string_view key, std::string_view value);
	// Stores the number with six digits after the decimal point.
	void SetFloat(std::string_view key, float value);
	void SetInt(std::string_view key, int value);

	const std::filesystem::path& GetFilePath() const { return m_FilePath; }

private:
	std::filesystem::path m_FilePath;
	std::map<std::string, std::string, std::less<>> m_Settings;
};

} // namespace Vorna
