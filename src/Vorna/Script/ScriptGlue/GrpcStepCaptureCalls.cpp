#include "Vorna/Script/ScriptGlue/GrpcStepCaptureCalls.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Data/GrpcCaptureState.h"
#include "Vorna/Data/GrpcStepSystem.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Vorna::InternalCalls {

namespace {

struct ClientLists
{
	std::mutex Mutex; // the call mutex: guards both lists; taken before a capture state's mutex
	std::vector<GrpcCameraRequest> Queued;
	std::vector<GrpcCapturedFrame> Taken;
};

// Never destroyed: a client thread may still call while statics are torn down at exit.
ClientLists& Lists()
{
	static ClientLists* s_Lists = new ClientLists();
	return *s_Lists;
}

// The capture state of the script engine's current scene; null without a scene or step system.
std::shared_ptr<GrpcCaptureState> CurrentCaptureState()
{
	std::shared_ptr<GrpcCaptureState> state;
	ScriptEngine::GetInstance().VisitSceneContext([&state](Scene* scene) {
		if (scene && scene->GetGrpcStepSystem())
			state = scene->GetGrpcStepSystem()->GetCaptureState();
	});
	return state;
}

const GrpcCapturedFrame* TakenFrame(const ClientLists& lists, int32_t index)
{
	if (index < 0 || size_t(index) >= lists.Taken.size())
		return nullptr;
	return &lists.Taken[size_t(index)];
}

} // namespace

void GrpcStepCapture_QueueCamera(uint64_t entityID, Script::HostString name, uint32_t width, uint32_t height)
{
	ClientLists& lists = Lists();
	std::scoped_lock lock(lists.Mutex);
	lists.Queued.push_back({ entityID, name.ToString(), width, height });
}

void GrpcStepCapture_Submit()
{
	ClientLists& lists = Lists();
	std::scoped_lock lock(lists.Mutex);
	std::vector<GrpcCameraRequest> queued = std::exchange(lists.Queued, {});
	if (queued.empty())
		return;
	if (queued.size() > MaxRequestsPerSubmit)
	{
		VN_CORE_WARN_TAG("Grpc", "GrpcStepCapture: {} cameras submitted for one step; the first {} are captured, {} dropped", queued.size(),
			MaxRequestsPerSubmit, queued.size() - MaxRequestsPerSubmit);
		queued.resize(MaxRequestsPerSubmit);
	}
	if (const std::shared_ptr<GrpcCaptureState> state = CurrentCaptureState())
		state->SubmitRequests(std::move(queued));
}

int32_t GrpcStepCapture_WaitAndGetCount(float timeoutSeconds)
{
	ClientLists& lists = Lists();
	std::shared_ptr<GrpcCaptureState> state;
	{
		std::scoped_lock lock(lists.Mutex);
		lists.Taken.clear();
		state = CurrentCaptureState();
	}
	if (!state || !state->WaitForCaptures(timeoutSeconds))
		return 0;

	std::scoped_lock lock(lists.Mutex);
	lists.Taken = state->TakeCapturedFrames();
	return int32_t(lists.Taken.size());
}

const uint8_t* GrpcStepCapture_GetFrameDataPtr(int32_t index)
{
	ClientLists& lists = Lists();
	std::scoped_lock lock(lists.Mutex);
	const GrpcCapturedFrame* frame = TakenFrame(lists, index);
	return frame ? frame->Data.data() : nullptr;
}

uint32_t GrpcStepCapture_GetFrameDataSize(int32_t index)
{
	ClientLists& lists = Lists();
	std::scoped_lock lock(lists.Mutex);
	const GrpcCapturedFrame* frame = TakenFrame(lists, index);
	return frame ? uint32_t(frame->Data.size()) : 0;
}

uint32_t GrpcStepCapture_GetFrameWidth(int32_t index)
{
	ClientLists& lists = Lists();
	std::scoped_lock lock(lists.Mutex);
	const GrpcCapturedFrame* frame = TakenFrame(lists, index);
	return frame ? frame->Width : 0;
}

uint32_t GrpcStepCapture_GetFrameHeight(int32_t index)
{
	ClientLists& lists = Lists();
	std::scoped_lock lock(lists.Mutex);
	const GrpcCapturedFrame* frame = TakenFrame(lists, index);
	return frame ? frame->Height : 0;
}

Script::HostString GrpcStepCapture_GetFrameName(int32_t index)
{
	ClientLists& lists = Lists();
	std::scoped_lock lock(lists.Mutex);
	const GrpcCapturedFrame* frame = TakenFrame(lists, index);
	return Script::HostString::New(frame ? frame->Name : std::string());
}

void GrpcStepCapture_ClearFrames()
{
	ClientLists& lists = Lists();
	std::scoped_lock lock(lists.Mutex);
	lists.Taken.clear();
	lists.Taken.shrink_to_fit();
}

} // namespace Vorna::InternalCalls
