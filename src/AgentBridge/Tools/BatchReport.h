#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vorna {

// The summary of a batch of agent operations. A result beginning with "ERROR" is a failure, any
// other a success (as every client counts them). The summary lists the failed results, so an agent
// sees what went wrong, and begins with "ERROR: " when nothing succeeded, so a batch of failures
// never reads as a success.
class BatchReport
{
public:
	// Counts one element's result, in element order.
	void Add(const std::string& result);

	// "<heading>: <n> <successWord>, <m> failed", then "\nErrors:\n" and each failed result followed
	// by "\n" when any failed.
	std::string Summary(std::string_view heading, std::string_view successWord) const;

	uint32_t GetSucceeded() const { return m_Succeeded; }
	uint32_t GetFailed() const { return m_Failed; }

private:
	uint32_t m_Succeeded = 0;
	uint32_t m_Failed = 0;
	std::string m_Errors; // the failed results in order, each followed by "\n"
};

} // namespace Vorna
