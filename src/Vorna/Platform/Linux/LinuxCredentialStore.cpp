#include "Vorna/Platform/CredentialStore.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Platform.h"

#include <libsecret/secret.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorna {

namespace {

constexpr const char* SecretServiceName = "org.freedesktop.secrets";
constexpr int BusCallTimeoutMs = 1000;

const SecretSchema& CredentialSchema()
{
	static const SecretSchema s_Schema = [] {
		SecretSchema schema{};
		schema.name = "org.pindo.PindoEditor.Credential";
		schema.flags = SECRET_SCHEMA_NONE;
		schema.attributes[0] = { "service", SECRET_SCHEMA_ATTRIBUTE_STRING };
		schema.attributes[1] = { "account", SECRET_SCHEMA_ATTRIBUTE_STRING };
		return schema;
	}();
	return s_Schema;
}

// Without a session bus address or socket GLib would try to launch a bus; there is none to ask.
bool SessionBusReachable()
{
	if (!Platform::GetEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").empty())
		return true;
	const std::string runtimeFolder = Platform::GetEnvironmentVariable("XDG_RUNTIME_DIR");
	struct stat status{};
	return !runtimeFolder.empty() && stat((std::filesystem::path(runtimeFolder) / "bus").c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// True when a running program owns the Secret Service's bus name.
bool SecretServiceAnswers()
{
	if (!SessionBusReachable())
		return false;
	GError* error = nullptr;
	GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
	if (!bus)
	{
		g_clear_error(&error);
		return false;
	}
	GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
		g_variant_new("(s)", SecretServiceName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, BusCallTimeoutMs, nullptr, &error);
	gboolean owned = FALSE;
	if (reply)
	{
		g_variant_get(reply, "(b)", &owned);
		g_variant_unref(reply);
	}
	g_clear_error(&error);
	g_object_unref(bus);
	return owned != FALSE;
}

std::string TakeError(GError*& error)
{
	std::string message = error ? error->message : "unknown error";
	g_clear_error(&error);
	return message;
}

// Writes the secret to a private temporary sibling (mkstemp creates it 0600) and renames it over
// the file, so the secret is never readable by others, not even for a moment.
bool WritePrivateFile(const std::filesystem::path& path, std::string_view secret)
{
	std::error_code folderError;
	std::filesystem::create_directories(path.parent_path(), folderError);
	std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
	const int descriptor = mkstemp(temporary.data());
	if (descriptor < 0)
		return false;

	const char* data = secret.data();
	size_t remaining = secret.size();
	bool written = true;
	while (remaining > 0 && written)
	{
		const ssize_t count = ::write(descriptor, data, remaining);
		if (count < 0 && errno == EINTR)
			continue;
		written = count > 0;
		if (written)
		{
			data += count;
			remaining -= size_t(count);
		}
	}
	written = written && fsync(descriptor) == 0;
	written = close(descriptor) == 0 && written;
	if (written && std::rename(temporary.c_str(), path.c_str()) == 0)
		return true;
	unlink(temporary.c_str());
	return false;
}

} // namespace

CredentialStore::CredentialStore(std::string service, std::filesystem::path fileFolder, bool forceFile)
	: m_Service(std::move(service)), m_FileFolder(std::move(fileFolder))
{
	m_Kind = !forceFile && SecretServiceAnswers() ? CredentialStoreKind::SecretService : CredentialStoreKind::File;
	if (m_Kind == CredentialStoreKind::SecretService)
		VN_CORE_INFO_TAG("Core", "Credentials of {} are kept by the desktop's Secret Service", m_Service);
	else
		VN_CORE_INFO_TAG("Core", "Credentials of {} are kept in private files in {}", m_Service, m_FileFolder.string());
}

std::filesystem::path CredentialStore::GetFilePath(std::string_view account) const
{
	return m_FileFolder / (std::string(account) + ".secret");
}

std::string CredentialStore::Read(std::string_view account) const
{
	const std::string accountText(account);
	if (m_Kind == CredentialStoreKind::SecretService)
	{
		GError* error = nullptr;
		gchar* secret = secret_password_lookup_sync(&CredentialSchema(), nullptr, &error, "service", m_Service.c_str(), "account", accountText.c_str(), nullptr);
		if (error)
		{
			VN_CORE_WARN_TAG("Core", "Could not read {} from the Secret Service: {}", accountText, TakeError(error));
			return {};
		}
		std::string value = secret ? secret : "";
		secret_password_free(secret);
		return value;
	}

	const std::filesystem::path path = GetFilePath(account);
	std::error_code error;
	if (!std::filesystem::exists(path, error))
		return {};
	std::ifstream file(path, std::ios::binary);
	if (!file)
	{
		VN_CORE_WARN_TAG("Core", "Could not read {}: {}", path.string(), std::strerror(errno));
		return {};
	}
	std::ostringstream text;
	text << file.rdbuf();
	return text.str();
}

bool CredentialStore::Write(std::string_view account, std::string_view secret) const
{
	const std::string accountText(account);
	if (m_Kind == CredentialStoreKind::SecretService)
	{
		GError* error = nullptr;
		if (secret.empty())
			secret_password_clear_sync(&CredentialSchema(), nullptr, &error, "service", m_Service.c_str(), "account", accountText.c_str(), nullptr);
		else
		{
			const std::string label = m_Service + " " + accountText;
			const std::string value(secret);
			secret_password_store_sync(&CredentialSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error, "service",
				m_Service.c_str(), "account", accountText.c_str(), nullptr);
		}
		if (!error)
			return true;
		VN_CORE_ERROR_TAG("Core", "Could not store {} in the Secret Service: {}", accountText, TakeError(error));
		return false;
	}

	const std::filesystem::path path = GetFilePath(account);
	if (secret.empty())
	{
		std::error_code error;
		std::filesystem::remove(path, error);
		if (!error)
			return true;
		VN_CORE_ERROR_TAG("Core", "Could not remove {}: {}", path.string(), error.message());
		return false;
	}
	if (WritePrivateFile(path, secret))
		return true;
	VN_CORE_ERROR_TAG("Core", "Could not write {}: {}", path.string(), std::strerror(errno));
	return false;
}

} // namespace Vorna
