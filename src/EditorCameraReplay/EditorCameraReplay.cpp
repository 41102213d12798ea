// EditorCameraReplay [script]
//
// Drives editor cameras with scripted input, one frame at 1/60 s, and prints what they did. Without
// a script it runs the built-in one below. Commands, one a line ('#' starts a comment):
//   camera NAME            select the camera NAME, making it (45 degrees, 1280x720, 0.1..1000) if new
//   drop NAME              destroy the camera (giving back its cursor capture)
//   active on|off          whether the selected camera listens to input
//   press KEY...           keys or buttons go down: W A S D Q E LeftShift LeftCtrl RightCtrl LeftAlt
//   release KEY...           MouseLeft MouseRight MouseMiddle; they go up
//   mouse X Y              the cursor moves to (X, Y), window units
//   scroll Y               vertical scroll during the next frame
//   frames N               run N frames: every camera updates, then the input frame ends
//   focus-box X0 Y0 Z0 X1 Y1 Z1   focus the selected camera on the box's centre
//   mark                   remember the selected camera's position
//   print LABEL            the selected camera's pose and its distance from the mark
//   cursor LABEL           the cursor mode and how many cameras hold the cursor

#include "Vorna/Core/KeyCodes.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Editor/EditorCamera.h"
#include "Vorna/Platform/Input.h"

#include <fmt/format.h>

#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

using namespace Vorna;

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;

constexpr const char* BuiltInScript = R"(# Right button with W for one second at the default speed, then with Left Shift.
camera fly
active on
press MouseRight
mark
press W
frames 60
print right button + W, 1 s
release W
mark
press LeftShift W
frames 60
print right button + Left Shift + W, 1 s
release LeftShift W MouseRight
frames 1
# Ctrl slows the flight; with the right button it is no fly trigger, so the left button flies.
mark
press MouseLeft LeftCtrl W
frames 60
print left button + Left Ctrl + W, 1 s
release MouseLeft LeftCtrl W
frames 1
drop fly

# Focusing a 2x2x2 box looks at it from its diagonal away.
camera box
focus-box -1 -1 -1 1 1 1
print focus on a 2x2x2 box
drop box

# Two cameras holding the cursor: it stays locked until both let go.
camera a
active on
camera b
active on
press MouseRight
frames 1
cursor both capture
camera a
active off
frames 1
cursor a released
camera b
active off
frames 1
cursor both released
release MouseRight
)";

using Key = std::variant<KeyCode, MouseButton>;

std::optional<Key> ParseKey(const std::string& name)
{
	static const std::map<std::string, Key> s_Keys = {
		{ "W", KeyCode::W },
		{ "A", KeyCode::A },
		{ "S", KeyCode::S },
		{ "D", KeyCode::D },
		{ "Q", KeyCode::Q },
		{ "E", KeyCode::E },
		{ "LeftShift", KeyCode::LeftShift },
		{ "LeftCtrl", KeyCode::LeftControl },
		{ "RightCtrl", KeyCode::RightControl },
		{ "LeftAlt", KeyCode::LeftAlt },
		{ "MouseLeft", MouseButton::Left },
		{ "MouseRight", MouseButton::Right },
		{ "MouseMiddle", MouseButton::Middle },
	};
	const auto it = s_Keys.find(name);
	return it == s_Keys.end() ? std::nullopt : std::optional<Key>(it->second);
}

const char* CursorModeName(CursorMode mode)
{
	switch (mode)
	{
		case CursorMode::Normal: return "Normal";
		case CursorMode::Hidden: return "Hidden";
		case CursorMode::Locked: return "Locked";
	}
	return "?";
}

class Replay
{
public:
	// Runs one command; false (with a message) for a command it cannot run.
	bool Run(const std::string& line)
	{
		std::istringstream words(line);
		std::string command;
		if (!(words >> command) || command.starts_with('#'))
			return true;
		std::string rest;
		std::getline(words >> std::ws, rest);
		std::istringstream arguments(rest);

		if (command == "camera")
			return SelectCamera(rest);
		if (command == "drop")
			return m_Cameras.erase(rest) == 1 || Fail("no camera " + rest);
		if (command == "frames")
			return RunFrames(arguments);
		if (command == "mouse")
		{
			float x = 0.0f, y = 0.0f;
			if (!(arguments >> x >> y))
				return Fail("mouse needs X Y");
			Input::SetMousePosition(x, y);
			return true;
		}
		if (command == "scroll")
		{
			float y = 0.0f;
			if (!(arguments >> y))
				return Fail("scroll needs Y");
			Input::AddMouseScroll(0.0f, y);
			return true;
		}
		if (command == "press" || command == "release")
			return SetKeys(arguments, command == "press");
		if (command == "cursor")
		{
			fmt::print("{}: cursor {}, held by {} camera(s)\n", rest, CursorModeName(Input::GetCursorMode()), EditorCamera::GetCursorCaptureCount());
			return true;
		}

		// The rest act on the selected camera.
		if (!m_Selected)
			return Fail(command + " needs a camera");
		EditorCameraState& selected = *m_Selected;
		if (command == "active")
		{
			selected.Active = rest == "on";
			return rest == "on" || rest == "off" || Fail("active takes on or off");
		}
		if (command == "mark")
		{
			selected.Mark = selected.Camera->GetPosition();
			return true;
		}
		if (command == "focus-box")
		{
			AABB box;
			if (!(arguments >> box.Min.x >> box.Min.y >> box.Min.z >> box.Max.x >> box.Max.y >> box.Max.z))
				return Fail("focus-box needs six numbers");
			selected.Camera->Focus(box.Center(), box);
			return true;
		}
		if (command == "print")
		{
			Print(rest, selected);
			return true;
		}
		return Fail("unknown command " + command);
	}

private:
	struct EditorCameraState
	{
		std::unique_ptr<EditorCamera> Camera;
		bool Active = false;
		glm::vec3 Mark{ 0.0f };
	};

	static bool Fail(const std::string& message)
	{
		std::cerr << "EditorCameraReplay: " << message << "\n";
		return false;
	}

	bool SelectCamera(const std::string& name)
	{
		if (name.empty())
			return Fail("camera needs a name");
		EditorCameraState& state = m_Cameras[name];
		if (!state.Camera)
		{
			state.Camera = std::make_unique<EditorCamera>(45.0f, 1280.0f, 720.0f, 0.1f, 1000.0f);
			state.Mark = state.Camera->GetPosition();
		}
		m_Selected = &state;
		return true;
	}

	bool RunFrames(std::istringstream& arguments)
	{
		int count = 0;
		if (!(arguments >> count) || count < 0)
			return Fail("frames needs a count");
		for (int frame = 0; frame < count; ++frame)
		{
			for (auto& [name, state] : m_Cameras)
			{
				state.Camera->SetActive(state.Active);
				state.Camera->OnUpdate(FrameSeconds);
			}
			Input::ClearReleasedKeys();
		}
		return true;
	}

	static bool SetKeys(std::istringstream& arguments, bool down)
	{
		for (std::string name; arguments >> name;)
		{
			const std::optional<Key> key = ParseKey(name);
			if (!key)
				return Fail("unknown key " + name);
			if (const KeyCode* code = std::get_if<KeyCode>(&*key))
				Input::SetKeyDown(*code, down);
			else
				Input::SetMouseButtonDown(std::get<MouseButton>(*key), down);
		}
		return true;
	}

	static void Print(const std::string& label, const EditorCameraState& state)
	{
		const EditorCamera& camera = *state.Camera;
		const glm::vec3& p = camera.GetPosition();
		const glm::vec3& f = camera.GetFocalPoint();
		fmt::print("{}: moved {:.4f}, position ({:.4f}, {:.4f}, {:.4f}), focal point ({:.4f}, {:.4f}, {:.4f}), distance {:.4f}, pitch {:.7f}, yaw {:.7f}\n",
			label, glm::length(p - state.Mark), p.x, p.y, p.z, f.x, f.y, f.z, camera.GetDistance(), camera.GetPitch(), camera.GetYaw());
	}

	std::map<std::string, EditorCameraState> m_Cameras;
	EditorCameraState* m_Selected = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
	std::string script = BuiltInScript;
	if (argc > 1)
	{
		std::ifstream file(argv[1]);
		if (!file)
		{
			std::cerr << "EditorCameraReplay: cannot read " << argv[1] << "\n";
			return 2;
		}
		std::ostringstream text;
		text << file.rdbuf();
		script = text.str();
	}

	Replay replay;
	std::istringstream lines(script);
	int lineNumber = 0;
	for (std::string line; std::getline(lines, line);)
	{
		++lineNumber;
		if (!replay.Run(line))
		{
			std::cerr << "EditorCameraReplay: line " << lineNumber << ": " << line << "\n";
			return 1;
		}
	}
	return 0;
}
