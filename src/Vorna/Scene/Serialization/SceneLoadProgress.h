#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace Vorna {

// The progress of one scene read, shared between the thread that reads and the editor's loading
// screen. The reader writes EntitiesTotal once before the first record and raises EntitiesLoaded
// once per record; the flags are written once each by the loading entry. ErrorMessage is written
// and read only under ErrorMutex.
struct SceneLoadProgress
{
	std::atomic<uint32_t> EntitiesLoaded = 0; // records read so far
	std::atomic<uint32_t> EntitiesTotal = 0;  // records in the "Entities" list
	std::atomic<bool> IsParsing = true;       // the text is still being parsed
	std::atomic<bool> IsComplete = false;     // the read ended without failure
	std::atomic<bool> HasFailed = false;      // the read ended with an error; see ErrorMessage

	std::mutex ErrorMutex; // guards ErrorMessage
	std::string ErrorMessage;

	// Records a failure: the message under the lock, then HasFailed. Any thread.
	void SetFailed(std::string message)
	{
		{
			std::scoped_lock lock(ErrorMutex);
			ErrorMessage = std::move(message);
		}
		HasFailed = true;
	}

	// A copy of the error text, taken under the lock. Any thread.
	std::string GetErrorMessage()
	{
		std::scoped_lock lock(ErrorMutex);
		return ErrorMessage;
	}
};

} // namespace Vorna
