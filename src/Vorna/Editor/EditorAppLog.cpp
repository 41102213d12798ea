#include "Vorna/Editor/EditorAppLog.h"

#include <spdlog/spdlog.h>

namespace Vorna::EditorAppLog {

void Write(Log::Level level, std::string_view message)
{
	const auto& logger = Log::GetEditorAppLogger();
	if (!logger)
		return;

	switch (level)
	{
		case Log::Level::Trace: logger->trace(message); break;
		case Log::Level::Info: logger->info(message); break;
		case Log::Level::Warn: logger->warn(message); break;
		case Log::Level::Error: logger->error(message); break;
		case Log::Level::Fatal: logger->critical(message); break;
	}
}

} // namespace Vorna::EditorAppLog
