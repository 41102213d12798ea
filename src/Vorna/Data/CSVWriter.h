#pragma once

#include "Vorna/Data/DataWriter.h"

namespace Vorna::Data {

// A writer for the CSV mode that writes nothing and never hands out a batch. Arming refuses the
// CSV mode before a recorder would wait on it; the type exists so the mode has a writer.
class CSVWriter final : public DataWriter
{
public:
	bool Init(const RecordingSessionInfo&, const DataConfig&) override { return true; }
	bool StartSession() override { return true; }
	void StopSession() override {}
	void BeginEpisode(uint32_t) override {}
	void EndEpisode(bool, const std::vector<VideoStreamInfo>&) override {}
	std::shared_ptr<TimeSliceBuffer> GetFreeBuffer() override { return nullptr; }
	void SubmitBatch(std::shared_ptr<TimeSliceBuffer>) override {}
};

} // namespace Vorna::Data
