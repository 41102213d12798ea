// The metadata files of a Parquet recording session (episode index, dataset description, feature
// statistics, task table). The writer thread calls them in this order once the last data file is
// closed. They are not written yet: a session's data tables stand on their own, and the episode
// records and statistics the files will be made from are kept (GetEpisodeRecords, GetActionStats,
// GetStateStats).

#include "Vorna/Data/Parquet/ParquetWriter.h"

namespace Vorna::Data {

void ParquetWriter::WriteEpisodesMetadata()
{
}

void ParquetWriter::WriteInfoJson()
{
}

void ParquetWriter::WriteStatsJson()
{
}

void ParquetWriter::WriteTasksMetadata()
{
}

} // namespace Vorna::Data
