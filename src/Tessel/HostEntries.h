#pragma once

#include "Tessel/MessageLevel.h"
#include "Tessel/String.h"

#include <string_view>

// The process-wide callbacks of the host and the entries managed code reports through. Only
// Initialize writes the callbacks, before any managed code runs; the entries read them on any thread.
namespace Tessel::HostEntries {

void InstallMessageCallback(MessageCallbackFn callback, MessageLevel filter);
void InstallExceptionCallback(ExceptionCallbackFn callback);

// Managed log output: delivered when the level passes the filter. The text stays the caller's.
void MessageEntry(String message, int32_t level);
// A managed exception's text: to the exception callback, else to the message callback at Error.
void ExceptionEntry(String message);

void ReportException(std::string_view text);
// The host's own messages: always delivered at Error, whatever the filter.
void ReportHostMessage(std::string_view text);

} // namespace Tessel::HostEntries
