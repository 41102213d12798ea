#include "Vorna/Data/RecordingSessionInfo.h"

namespace Vorna::Data {

const char* DataStateDisplayName(DataState state)
{
	switch (state)
	{
		case DataState::Idle: return "Idle";
		case DataState::Armed: return "Armed";
		case DataState::Recording: return "Recording Episode";
		case DataState::Complete: return "Complete";
	}
	return "Unknown";
}

} // namespace Vorna::Data
