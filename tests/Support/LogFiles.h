#pragma once

#include "Vorna/Core/Log.h"

#include "Support/TestFiles.h"

#include <spdlog/logger.h>

#include <string>

namespace Vorna::TestSupport {

// The text of one log file ("VORNA.log", "APP.log", "HUB.log") after flushing every logger.
inline std::string ReadLogFile(const char* fileName)
{
	for (auto* logger : { &Log::GetCoreLogger(), &Log::GetClientLogger(), &Log::GetEditorCoreLogger(), &Log::GetEditorAppLogger(), &Log::GetEditorHubLogger() })
	{
		if (*logger)
			(*logger)->flush();
	}
	return ReadTextFile(Log::GetLogsDirectory() / fileName);
}

} // namespace Vorna::TestSupport
