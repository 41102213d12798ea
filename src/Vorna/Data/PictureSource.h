#pragma once

#include "Vorna/Scene/Entity.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Vorna {
class Scene;
}

namespace Vorna::Data {

// What a picture source is asked to draw.
struct PictureRequest
{
	Scene* SourceScene = nullptr; // the scene the camera belongs to
	Entity Camera;                // a valid entity with a camera component
	uint32_t Width = 0;           // pixels
	uint32_t Height = 0;          // pixels
	uint64_t Step = 0;            // the video frame index, or the capture point's count for step captures
};

// Where recorded video frames and per-step captures come from: the scene renderer fills one in; tests
// and benchmarks use a synthetic one. Process-wide; installed by whoever owns the renderer.
class PictureSource
{
public:
	virtual ~PictureSource() = default;

	// Draws the camera's view as 8-bit RGBA into `rgba` (Width x Height x 4 bytes, top row first,
	// rows back to back). False, with `rgba` undefined, when it could not draw. Main thread.
	virtual bool Render(const PictureRequest& request, std::span<uint8_t> rgba) = 0;

	// Installs the process's source (null removes it). Any thread.
	static void Install(std::shared_ptr<PictureSource> source);
	// The installed source, or null when there is none. Any thread.
	static std::shared_ptr<PictureSource> GetInstalled();
};

} // namespace Vorna::Data
