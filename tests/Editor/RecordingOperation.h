#pragma once

#include "Vorna/Editor/EditorOperation.h"

#include <string>
#include <vector>

namespace Vorna::TestSupport {

// An operation that writes "<name>" to a shared journal when applied and "~<name>" when destroyed.
class RecordingOperation : public EditorOperation
{
public:
	RecordingOperation(std::string name, std::vector<std::string>& journal) : m_Name(std::move(name)), m_Journal(journal) {}
	~RecordingOperation() override { m_Journal.push_back("~" + m_Name); }

	void Apply() override { m_Journal.push_back(m_Name); }

private:
	std::string m_Name;
	std::vector<std::string>& m_Journal;
};

} // namespace Vorna::TestSupport
