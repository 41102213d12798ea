#include "Vorna/Asset/MeshImport/AssimpLogStream.h"

#include "Vorna/Core/Log.h"

#include <assimp/DefaultLogger.hpp>
#include <assimp/LogStream.hpp>

#include <mutex>
#include <string_view>

namespace Vorna {

namespace {

// Assimp prefixes each message with its severity ("Debug, T0: ...", "Warn,  T0: ...").
class AssimpLogStream : public Assimp::LogStream
{
public:
	void write(const char* message) override
	{
		std::string_view text = message ? message : "";
		if (text.ends_with('\n'))
			text.remove_suffix(1);
		if (text.starts_with("Debug"))
			VN_CORE_TRACE_TAG("Assimp", "{}", text);
		else if (text.starts_with("Info"))
			VN_CORE_INFO_TAG("Assimp", "{}", text);
		else if (text.starts_with("Warn"))
			VN_CORE_WARN_TAG("Assimp", "{}", text);
		else
			VN_CORE_ERROR_TAG("Assimp", "{}", text);
	}
};

} // namespace

void EnsureAssimpLogger()
{
	// DefaultLogger::create is not safe to race with itself: two importers made on two threads at
	// once would each install a logger and one of them would be leaked mid-use.
	static std::once_flag s_Once;
	std::call_once(s_Once, [] {
		if (!Assimp::DefaultLogger::isNullLogger())
			return;
		// Mask 9 (file and debugger streams): with no file name there is no file, and the debugger
		// stream exists on Windows only, so the engine log is the one place messages go.
		Assimp::Logger* logger = Assimp::DefaultLogger::create("", Assimp::Logger::VERBOSE, aiDefaultLogStream_FILE | aiDefaultLogStream_DEBUGGER);
		// The logger owns the stream, which is allocated on Assimp's heap through LogStream's own new.
		logger->attachStream(new AssimpLogStream,
							 Assimp::Logger::Debugging | Assimp::Logger::Info | Assimp::Logger::Warn | Assimp::Logger::Err);
	});
}

} // namespace Vorna
