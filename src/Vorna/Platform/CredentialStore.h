#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Vorna {

enum class CredentialStoreKind : uint8_t
{
	SecretService = 0, // the desktop's keyring, through the Secret Service on the user's session bus
	File = 1           // one file per account, readable only by the user (mode 0600)
};

// Secrets of the current user (keys, tokens), kept out of settings files. The desktop's Secret
// Service holds them when one answers on the user's session bus; otherwise (headless machines,
// containers) each secret is a private file in a folder the caller names. Main thread.
class CredentialStore
{
public:
	// Chooses the store for `service` (the Secret Service unless `forceFile` or none answers) and
	// logs one line naming it. `fileFolder` holds the files of the file store.
	CredentialStore(std::string service, std::filesystem::path fileFolder, bool forceFile = false);

	CredentialStoreKind GetKind() const { return m_Kind; }
	// Where the file store keeps `account`'s secret.
	std::filesystem::path GetFilePath(std::string_view account) const;

	// The secret held for `account`; empty when there is none or it cannot be read (logged).
	std::string Read(std::string_view account) const;
	// Holds `secret` for `account`, replacing the old one; an empty secret removes the entry.
	// Returns false (logged) when the store refuses it.
	bool Write(std::string_view account, std::string_view secret) const;

private:
	std::string m_Service;
	std::filesystem::path m_FileFolder;
	CredentialStoreKind m_Kind = CredentialStoreKind::File;
};

} // namespace Vorna
