#include "Vorna/Platform/Platform.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Vorna {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Screenshot programs that record their arguments ("name|arg|arg|") into a log and exit with the
// status in "<name>.status" (0 when missing); on success they create the file named last.
class ScreenshotShimTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		m_Shims = m_Root / "bin";
		fs::create_directories(m_Shims);
		for (const char* name : { "import", "gnome-screenshot", "spectacle", "grim" })
		{
			std::ofstream(m_Shims / name) << "#!/bin/sh\n"
				"name=$(basename \"$0\")\n"
				"{ printf '%s|' \"$name\" \"$@\"; echo; } >> \"$CAPTURE_SHIM_LOG\"\n"
				"status=$(cat \"$(dirname \"$0\")/$name.status\" 2>/dev/null || echo 0)\n"
				"if [ \"$status\" = 0 ]; then for last; do :; done; : > \"$last\"; fi\n"
				"exit \"$status\"\n";
			fs::permissions(m_Shims / name, fs::perms::owner_all);
		}
		setenv("PATH", (m_Shims.string() + ":" + getenv("PATH")).c_str(), 1);
		setenv("CAPTURE_SHIM_LOG", Log().c_str(), 1);
		unsetenv("DISPLAY");
		unsetenv("WAYLAND_DISPLAY");
		unsetenv("XDG_SESSION_TYPE");
		unsetenv("XDG_CURRENT_DESKTOP");
	}

	fs::path Log() const { return m_Root / "calls.log"; }
	void FailShim(const char* name) const { std::ofstream(m_Shims / (std::string(name) + ".status")) << "1\n"; }

	fs::path m_Shims;
};

TEST_F(ScreenshotShimTest, WithoutADisplayNothingIsStarted)
{
	const fs::path file = m_Root / "shot.png";
	const auto start = std::chrono::steady_clock::now();
	EXPECT_FALSE(Platform::CaptureWindow(static_cast<uint32_t>(getpid()), file));
	EXPECT_FALSE(Platform::CaptureScreenshot(file));
	EXPECT_LT(std::chrono::steady_clock::now() - start, 10ms);
	EXPECT_FALSE(fs::exists(Log()));
}

TEST_F(ScreenshotShimTest, SessionAndDesktopChooseTheProgramChain)
{
	struct Case
	{
		const char* Session; // null: unset
		const char* Desktop;
		std::vector<const char*> Failing;
		std::vector<std::string> Programs; // the programs run, in order
		bool Result;
	};
	const Case cases[] = {
		{ nullptr, nullptr, {}, { "import" }, true },
		{ "x11", "GNOME", { "import" }, { "import" }, false }, // nothing else is tried on X11
		{ "wayland", "GNOME", {}, { "gnome-screenshot" }, true },
		{ "wayland", "ubuntu:GNOME", { "gnome-screenshot" }, { "gnome-screenshot", "spectacle" }, true },
		{ "wayland", "KDE", {}, { "spectacle" }, true },
		{ "wayland", "KDE", { "spectacle" }, { "spectacle", "grim" }, true }, // never gnome-screenshot
		{ "wayland", nullptr, { "gnome-screenshot", "spectacle", "grim" }, { "gnome-screenshot", "spectacle", "grim" }, false },
	};
	// A path with a space and quotes still arrives as one argument.
	const fs::path file = m_Root / "my \"shot\" 1.png";
	const std::map<std::string, std::string> expectedArguments = {
		{ "import", "-window|root|" }, { "gnome-screenshot", "-f|" }, { "spectacle", "-b|-n|-p|-o|" }, { "grim", "-c|" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.Session ? c.Session : "(unset)") + " " + (c.Desktop ? c.Desktop : "(unset)"));
		fs::remove(Log());
		fs::remove(file);
		for (const char* name : { "import", "gnome-screenshot", "spectacle", "grim" })
			fs::remove(m_Shims / (std::string(name) + ".status"));
		for (const char* name : c.Failing)
			FailShim(name);
		const bool wayland = c.Session && std::string(c.Session) == "wayland";
		setenv(wayland ? "WAYLAND_DISPLAY" : "DISPLAY", wayland ? "wayland-test" : ":97", 1);
		unsetenv(wayland ? "DISPLAY" : "WAYLAND_DISPLAY");
		c.Session ? setenv("XDG_SESSION_TYPE", c.Session, 1) : unsetenv("XDG_SESSION_TYPE");
		c.Desktop ? setenv("XDG_CURRENT_DESKTOP", c.Desktop, 1) : unsetenv("XDG_CURRENT_DESKTOP");

		EXPECT_EQ(Platform::CaptureScreenshot(file), c.Result);
		std::vector<std::string> expected;
		for (const std::string& program : c.Programs)
			expected.push_back(program + "|" + expectedArguments.at(program) + file.string() + "|");
		EXPECT_EQ(TestSupport::ReadLines(Log()), expected);
	}
}

// A private X server (Xvfb) for the window capture; skipped where Xvfb is not installed.
class XvfbTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		int displayPipe[2];
		ASSERT_EQ(pipe2(displayPipe, 0), 0);
		const std::string fd = std::to_string(displayPipe[1]);
		const char* argv[] = { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", nullptr };
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
		const int spawned = posix_spawnp(&m_Server, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
		posix_spawn_file_actions_destroy(&actions);
		close(displayPipe[1]);
		if (spawned != 0)
		{
			close(displayPipe[0]);
			m_Server = 0;
			GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
		}
		std::string number;
		pollfd entry { displayPipe[0], POLLIN, 0 };
		char c = 0;
		while (poll(&entry, 1, 10000) == 1 && read(displayPipe[0], &c, 1) == 1 && c != '\n')
			number += c;
		close(displayPipe[0]);
		ASSERT_FALSE(number.empty()) << "Xvfb did not start";
		setenv("DISPLAY", (":" + number).c_str(), 1);
		unsetenv("WAYLAND_DISPLAY");
		unsetenv("XDG_SESSION_TYPE");
	}

	void TearDown() override
	{
		if (m_Server > 0)
		{
			kill(m_Server, SIGTERM);
			waitpid(m_Server, nullptr, 0);
		}
		TemporaryFolderTest::TearDown();
	}

	pid_t m_Server = 0;
};

Window MakeWindow(Display* display, int width, int height, unsigned long pid)
{
	const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, static_cast<unsigned>(width),
		static_cast<unsigned>(height), 0, 0, WhitePixel(display, DefaultScreen(display)));
	const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
	XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
	XSelectInput(display, window, StructureNotifyMask);
	XMapWindow(display, window);
	XEvent event;
	do
		XWindowEvent(display, window, StructureNotifyMask, &event);
	while (event.type != MapNotify);
	return window;
}

uint32_t BigEndian(const std::string& bytes, size_t at)
{
	return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) | (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint8_t(bytes[at + 3]);
}

TEST_F(XvfbTest, CaptureWindowWritesThePngOfTheProcesssLargestWindow)
{
	Display* display = XOpenDisplay(nullptr);
	ASSERT_NE(display, nullptr);
	const unsigned long self = static_cast<unsigned long>(getpid());
	MakeWindow(display, 60, 40, self);
	MakeWindow(display, 200, 150, self);
	MakeWindow(display, 320, 240, self + 1); // larger, but another process's
	XSync(display, False);

	const fs::path file = m_Root / "window.png";
	EXPECT_TRUE(Platform::CaptureWindow(static_cast<uint32_t>(getpid()), file));
	const std::string png = TestSupport::ReadTextFile(file);
	ASSERT_GE(png.size(), 24u);
	EXPECT_EQ(png.substr(0, 4), "\x89PNG");
	EXPECT_EQ(png.substr(12, 4), "IHDR");
	EXPECT_EQ(BigEndian(png, 16), 200u);
	EXPECT_EQ(BigEndian(png, 20), 150u);
	XCloseDisplay(display);
}

} // namespace
} // namespace Vorna
