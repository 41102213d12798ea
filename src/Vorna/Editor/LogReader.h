#pragma once

#include "Vorna/Editor/ConsoleMessage.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Vorna {

// Reads the editor log's backing file ("EditorConsole.bin") back for the log panel's "All" view.
// It indexes records incrementally (offset, type and flags only: texts stay on disk), filters them
// by type and level, and reads a record's text only when its row is asked for. A record still
// being written at the end of the file is not indexed until it is complete. Main thread.
class LogReader
{
public:
	struct IndexEntry
	{
		uint64_t Offset = 0; // of the record's first byte
		uint8_t Type = 0;    // EditorLogType
		int16_t Flags = 0;   // ConsoleMessageFlags
	};

	// Stores the filters and rebuilds the filtered rows when any of them changed.
	void SetFilters(bool showCore, bool showApp, uint16_t levelMask);
	// Recomputes the filtered rows from the whole index, without reading the file.
	void RebuildFiltered();
	// Follows the editor log's backing file (flushed first) and indexes what was appended since
	// the last call. Does nothing while the editor log has no backing file.
	void Refresh();
	// As Refresh, for a backing file at `path`; a new path starts the index afresh.
	void RefreshFrom(const std::filesystem::path& path);
	// Closes the file and forgets the path, the index and the rows.
	void Reset();
	// Indexes the complete records from the scan position to the end of the file.
	void ScanTail();
	// The record at that row; an empty message for a row out of range or a record that cannot
	// be read back.
	ConsoleMessage Get(size_t row);
	bool PassesFilter(const IndexEntry& entry) const;
	size_t GetRowCount() const { return m_Filtered.size(); }

private:
	std::ifstream m_File;
	std::filesystem::path m_Path;
	std::vector<IndexEntry> m_Index;
	std::vector<uint64_t> m_Filtered; // offsets of the rows that pass the filters, in file order
	uint64_t m_ScanPosition = 0;
	bool m_ShowCore = true;
	bool m_ShowApp = true;
	uint16_t m_LevelMask = 7;
};

} // namespace Vorna
