// One policy control step of a twelve-joint robot on a free base with a 48 -> 256 -> 128 -> 12
// network at decimation 1: our runtime's ApplyControl (observation, inference, PD torques) beside
// bare ONNX Runtime running the same network on preallocated tensors, set up with the runtime's
// session options, followed by the same PD loop. Prints microseconds per step of both and their
// ratio, then the cost of a control step without inference at decimation 4. Logging is not
// started, so the runtime's load lines cost nothing.

#include "Vorna/Core/Ref.h"
#include "Vorna/OnnxBridge/Session.h"
#include "Vorna/Policy/PolicyRuntime.h"
#include "Vorna/Project/Project.h"

#include "BenchTiming.h"

#include <fmt/format.h>
#include <mujoco/mujoco.h>
#include <onnxruntime_cxx_api.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Vorna;

constexpr int Joints = 12;
constexpr int ObservationWidth = 48;

// A free torso with four legs of three hinges each.
std::string RobotXml()
{
	std::string legs;
	const char* names[] = { "fl", "fr", "hl", "hr" };
	for (int leg = 0; leg < 4; ++leg)
	{
		const float x = leg < 2 ? 0.2f : -0.2f, y = leg % 2 ? -0.1f : 0.1f;
		legs += fmt::format(R"(<body pos="{1} {2} 0"><joint name="{0}_abduct" axis="1 0 0" range="-0.6 0.6"/><geom type="capsule" fromto="0 0 0 0 0 -0.05" size="0.03" mass="0.5"/>
		  <body pos="0 0 -0.05"><joint name="{0}_hip" axis="0 1 0" range="-1.5 1.5"/><geom type="capsule" fromto="0 0 0 0 0 -0.2" size="0.025" mass="0.6"/>
		  <body pos="0 0 -0.2"><joint name="{0}_knee" axis="0 1 0" range="-2.6 -0.3"/><geom type="capsule" fromto="0 0 0 0 0 -0.2" size="0.02" mass="0.3"/>
		  </body></body></body>)",
		                    names[leg], x, y);
	}
	return fmt::format(R"(<mujoco><compiler angle="radian"/><option timestep="0.002"/><worldbody><geom type="plane" size="5 5 0.1"/>
	  <body name="torso" pos="0 0 0.45"><freejoint/><geom type="box" size="0.3 0.15 0.07" mass="6"/>{}</body></worldbody></mujoco>)",
	                   legs);
}

std::vector<std::string> JointNames()
{
	std::vector<std::string> names;
	for (const char* leg : { "fl", "fr", "hl", "hr" })
		for (const char* part : { "abduct", "hip", "knee" })
			names.push_back(fmt::format("{}_{}", leg, part));
	return names;
}

// ONNX Runtime called directly with the policy runtime's session options, input and output
// tensors made once over caller buffers, and the same PD law over the same joints.
class ReferenceStep
{
public:
	ReferenceStep(const char* modelPath, const mjModel* model) : m_Environment(ORT_LOGGING_LEVEL_WARNING, "PolicyStepBench"), m_Session(nullptr)
	{
		Ort::SessionOptions options;
		options.SetIntraOpNumThreads(1);
		options.SetGraphOptimizationLevel(ORT_ENABLE_ALL);
		m_Session = Ort::Session(m_Environment, modelPath, options);
		m_Input = Ort::Value::CreateTensor<float>(m_Memory, m_Observation.data(), m_Observation.size(), m_InputShape.data(), 2);
		m_Output = Ort::Value::CreateTensor<float>(m_Memory, m_Action.data(), m_Action.size(), m_OutputShape.data(), 2);
		for (const std::string& name : JointNames())
		{
			const int joint = mj_name2id(model, mjOBJ_JOINT, name.c_str());
			m_Qpos.push_back(model->jnt_qposadr[joint]);
			m_Dof.push_back(model->jnt_dofadr[joint]);
		}
	}

	void Step(const std::vector<float>& observation, mjData* data)
	{
		std::copy(observation.begin(), observation.end(), m_Observation.begin());
		const char* input = "obs";
		const char* output = "actions";
		m_Session.Run(Ort::RunOptions{ nullptr }, &input, &m_Input, 1, &output, &m_Output, 1);
		for (int i = 0; i < Joints; ++i)
		{
			const float action = std::clamp(m_Action[size_t(i)], -5.0f, 5.0f);
			const float target = std::fmaf(action, 0.25f, 0.0f);
			const float q = float(data->qpos[m_Qpos[size_t(i)]]), v = float(data->qvel[m_Dof[size_t(i)]]);
			const float tau = std::fmaf(30.0f, target - q, -(v * 1.0f));
			data->qfrc_applied[m_Dof[size_t(i)]] = double(std::clamp(tau, -300.0f, 300.0f));
		}
	}

private:
	Ort::Env m_Environment;
	Ort::Session m_Session;
	Ort::MemoryInfo m_Memory = Ort::MemoryInfo::CreateCpu(OrtArenaAllocator, OrtMemTypeDefault);
	std::array<float, ObservationWidth> m_Observation{};
	std::array<float, Joints> m_Action{};
	std::array<int64_t, 2> m_InputShape = { 1, ObservationWidth };
	std::array<int64_t, 2> m_OutputShape = { 1, Joints };
	Ort::Value m_Input{ nullptr };
	Ort::Value m_Output{ nullptr };
	std::vector<int> m_Qpos, m_Dof;
};

bool Load(Policy::PolicyRuntime& runtime, Policy::PolicyRuntime::SessionCache& cache, mjModel* model, mjData* data, const char* descriptor, int decimation)
{
	runtime.SetSessionCache(&cache);
	runtime.SetModel(model, data);
	runtime.RequestPolicy(descriptor);
	if (!runtime.EnsurePolicyLoaded())
		return false;
	runtime.SetDecimation(decimation);
	runtime.OnPolicyLoaded();
	return runtime.IsLoaded();
}

} // namespace

int main()
{
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "PolicyStepBench";
	std::filesystem::remove_all(folder);
	std::filesystem::create_directories(folder / "Assets");
	std::filesystem::copy_file(VORNA_BENCH_POLICY_STEP_MODEL, folder / "Assets" / "policy.onnx");
	std::string joints;
	for (const std::string& name : JointNames())
		joints += (joints.empty() ? "\"" : ", \"") + name + "\"";
	for (const int decimation : { 1, 4 })
	{
		std::ofstream(folder / "Assets" / fmt::format("d{}.json", decimation)) << fmt::format(
			R"({{"models": {{"primary": {{"path": "policy.onnx"}}}}, "joints": {{"actuated": [{}], "action_scales": {{}}}},
			    "pd": {{"kp_default": 30, "kd_default": 1}}, "behavior": {{"decimation": {}, "settle_control_ticks": 0}},
			    "observation": {{"primary": ["base_lin_vel_base", "base_ang_vel_base", "projected_gravity", "joint_pos_rel", "joint_vel",
			    "last_action", {{"type": "command", "names": ["SetVx", "SetVy", "SetYawRate"]}}]}}}})",
			joints, decimation);
	}
	std::ofstream(folder / "robot.xml") << RobotXml();

	Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = folder;
	Project::SetActiveState(project, nullptr);

	char error[1000] = "";
	mjModel* model = mj_loadXML((folder / "robot.xml").string().c_str(), nullptr, error, sizeof(error));
	if (!model)
	{
		fmt::print("could not compile the robot: {}\n", error);
		return 1;
	}
	mjData* data = mj_makeData(model);
	mj_forward(model, data);

	int status = 0;
	{
		Policy::PolicyRuntime::SessionCache cache;
		Policy::PolicyRuntime ours, decimated;
		if (!Load(ours, cache, model, data, "d1.json", 1) || !Load(decimated, cache, model, data, "d4.json", 4))
		{
			fmt::print("could not load the policy\n");
			status = 1;
		}
		else
		{
			ReferenceStep reference((folder / "Assets" / "policy.onnx").string().c_str(), model);
			const std::vector<float> observation(ObservationWidth, 0.1f);

			// Alternated, so a change in the machine's load weighs on both paths alike.
			double oursSeconds = 1e30, referenceSeconds = 1e30;
			for (int round = 0; round < 3; ++round)
			{
				oursSeconds = std::min(oursSeconds, Bench::SecondsPerCall([&] { ours.ApplyControl(data); }));
				referenceSeconds = std::min(referenceSeconds, Bench::SecondsPerCall([&] { reference.Step(observation, data); }));
			}
			fmt::print("policy step, decimation 1: ours (ApplyControl) {:8.2f} us   onnxruntime Run + PD {:8.2f} us   ratio (ours/onnxruntime time) {:.3f}\n",
			           oursSeconds * 1e6, referenceSeconds * 1e6, oursSeconds / referenceSeconds);

			// Only the calls that do not infer are timed.
			using Clock = std::chrono::steady_clock;
			double best = 1e30;
			for (int run = 0; run < 5; ++run)
			{
				double total = 0.0;
				int calls = 0;
				for (int i = 0; i < 40000; ++i)
				{
					const Clock::time_point start = Clock::now();
					decimated.ApplyControl(data);
					const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
					if (!decimated.InferredThisStep())
					{
						total += elapsed;
						++calls;
					}
				}
				best = std::min(best, total / calls);
			}
			fmt::print("policy step, decimation 4: a call without inference {:8.3f} us\n", best * 1e6);
		}
	}
	mj_deleteData(data);
	mj_deleteModel(model);
	Project::SetActiveState(nullptr, nullptr);
	std::filesystem::remove_all(folder);
	return status;
}
