#include "Vorna/Data/DataWriter.h"

#include "Vorna/Data/CSVWriter.h"
#include "Vorna/Data/Parquet/ParquetWriter.h"

namespace Vorna::Data {

std::unique_ptr<DataWriter> CreateDataWriter(DataWriteMode mode)
{
	switch (mode)
	{
		case DataWriteMode::Parquet: return std::make_unique<ParquetWriter>();
		case DataWriteMode::CSV: return std::make_unique<CSVWriter>();
	}
	return nullptr;
}

} // namespace Vorna::Data
