#include "Vorna/Platform/Platform.h"
#include "Vorna/Platform/ProcessHelper.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stb_image_write.h>

#include <bit>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Vorna {

namespace {

bool HasDisplay()
{
	return Platform::HasEnvironmentVariable("DISPLAY") || Platform::HasEnvironmentVariable("WAYLAND_DISPLAY");
}

// Xlib's error handler is one per process; a window that vanishes between the listing and the
// capture must not end the program through the default handler.
std::mutex s_XlibErrorMutex;
int IgnoreXlibError(Display*, XErrorEvent*)
{
	return 0;
}

class ScopedXlibErrors
{
public:
	ScopedXlibErrors() : m_Lock(s_XlibErrorMutex), m_Previous(XSetErrorHandler(&IgnoreXlibError)) {}
	~ScopedXlibErrors() { XSetErrorHandler(m_Previous); }

private:
	std::lock_guard<std::mutex> m_Lock;
	XErrorHandler m_Previous;
};

std::optional<uint32_t> WindowPid(Display* display, Window window, Atom pidAtom)
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned long remaining = 0;
	unsigned char* data = nullptr;
	if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining, &data) != Success)
		return std::nullopt;
	std::optional<uint32_t> pid;
	if (data && type == XA_CARDINAL && format == 32 && count == 1)
		pid = static_cast<uint32_t>(*reinterpret_cast<unsigned long*>(data));
	if (data)
		XFree(data);
	return pid;
}

std::vector<Window> Children(Display* display, Window window)
{
	Window root = 0;
	Window parent = 0;
	Window* children = nullptr;
	unsigned int count = 0;
	if (!XQueryTree(display, window, &root, &parent, &children, &count))
		return {};
	std::vector<Window> list(children, children + count);
	if (children)
		XFree(children);
	return list;
}

// The largest viewable top-level window of the process: a child of the root, or a child of a
// window manager's frame around it.
std::optional<std::pair<Window, XWindowAttributes>> FindLargestWindow(Display* display, uint32_t pid)
{
	const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
	if (pidAtom == None)
		return std::nullopt;

	std::optional<std::pair<Window, XWindowAttributes>> best;
	uint64_t bestArea = 0;
	auto consider = [&](Window window) {
		const std::optional<uint32_t> owner = WindowPid(display, window, pidAtom);
		if (!owner || *owner != pid)
			return false;
		XWindowAttributes attributes {};
		if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
			return true;
		const uint64_t area = static_cast<uint64_t>(attributes.width) * static_cast<uint64_t>(attributes.height);
		if (area > bestArea)
		{
			bestArea = area;
			best = std::pair { window, attributes };
		}
		return true;
	};
	for (Window topLevel : Children(display, DefaultRootWindow(display)))
	{
		if (consider(topLevel))
			continue;
		for (Window client : Children(display, topLevel))
			consider(client);
	}
	return best;
}

uint8_t Channel(unsigned long pixel, unsigned long mask)
{
	if (mask == 0)
		return 0;
	const int shift = std::countr_zero(mask);
	const unsigned long maximum = mask >> shift;
	return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / maximum);
}

bool WriteWindowPng(Display* display, Window window, const XWindowAttributes& attributes, const std::filesystem::path& file)
{
	XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
	if (!image)
		return false;
	auto destroy = [](XImage* owned) { XDestroyImage(owned); }; // a macro in Xutil.h
	std::unique_ptr<XImage, decltype(destroy)> owned(image, destroy);
	const Visual* visual = attributes.visual;
	if (!visual)
		return false;

	std::vector<uint8_t> rgb(static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 3);
	size_t at = 0;
	for (int y = 0; y < image->height; y++)
	{
		for (int x = 0; x < image->width; x++)
		{
			const unsigned long pixel = XGetPixel(image, x, y);
			rgb[at++] = Channel(pixel, visual->red_mask);
			rgb[at++] = Channel(pixel, visual->green_mask);
			rgb[at++] = Channel(pixel, visual->blue_mask);
		}
	}
	return stbi_write_png(file.c_str(), image->width, image->height, 3, rgb.data(), image->width * 3) != 0;
}

bool CaptureX11Window(uint32_t pid, const std::filesystem::path& file)
{
	if (!Platform::HasEnvironmentVariable("DISPLAY"))
		return false;
	ScopedXlibErrors errors;
	Display* display = XOpenDisplay(nullptr);
	if (!display)
		return false;
	const auto window = FindLargestWindow(display, pid);
	const bool written = window && WriteWindowPng(display, window->first, window->second, file);
	XCloseDisplay(display);
	return written;
}

// Runs one screenshot program with its fixed options and the file's path as one argument of its
// own (a path with quotes or spaces stays one argument); its exit status, -1 when it could not
// be started.
int32_t RunScreenshotProgram(const char* program, const std::string& arguments, const std::filesystem::path& file)
{
	ProcessInfo info;
	info.FilePath = program;
	info.Arguments = ProcessHelper::SplitArguments(arguments);
	info.Arguments.push_back(file.string());
	const UUID process = ProcessHelper::StartProcess(info);
	if (process == 0)
		return -1;
	return ProcessHelper::WaitProcess(process).ExitCode;
}

} // namespace

bool Platform::CaptureWindow(uint32_t pid, const std::filesystem::path& file)
{
	if (!HasDisplay())
		return false;
	if (CaptureX11Window(pid, file))
		return true;
	return CaptureScreenshot(file);
}

bool Platform::CaptureScreenshot(const std::filesystem::path& file)
{
	if (!HasDisplay())
		return false;

	struct Attempt
	{
		const char* Program;
		const char* Arguments;
	};
	static constexpr Attempt Import { "import", "-window root " };
	static constexpr Attempt Gnome { "gnome-screenshot", "-f " };
	static constexpr Attempt Spectacle { "spectacle", "-b -n -p -o " };
	static constexpr Attempt Grim { "grim", "-c " };

	std::vector<Attempt> chain;
	if (GetEnvironmentVariable("XDG_SESSION_TYPE") != "wayland")
		chain = { Import };
	else if (GetEnvironmentVariable("XDG_CURRENT_DESKTOP").find("KDE") != std::string::npos)
		chain = { Spectacle, Grim };
	else
		chain = { Gnome, Spectacle, Grim };

	for (const Attempt& attempt : chain)
	{
		if (RunScreenshotProgram(attempt.Program, attempt.Arguments, file) == 0)
		{
			std::error_code error;
			return std::filesystem::exists(file, error);
		}
	}
	return false;
}

} // namespace Vorna
