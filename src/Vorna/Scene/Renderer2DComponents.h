#pragma once

#include "Vorna/Core/UUID.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>

// Components the 2D renderer draws, in the world or in screen space.
namespace Vorna {

struct SpriteRendererComponent
{
	glm::vec4 Color = { 1.0f, 1.0f, 1.0f, 1.0f }; // RGBA tint
	UUID Texture = 0;                              // 0 draws a flat colour
	float TilingFactor = 1.0f;
	glm::vec2 UVStart = { 0.0f, 0.0f };
	glm::vec2 UVEnd = { 1.0f, 1.0f };
	bool ScreenSpace = false;
};

struct TextComponent
{
	std::string TextString; // UTF-8
	uint64_t TextHash = 0;  // changes with TextString when a script sets it, so text caches see the change
	UUID FontHandle = 0;    // 0 or an unknown handle selects the default font
	glm::vec4 Color = { 1.0f, 1.0f, 1.0f, 1.0f };
	float LineSpacing = 0.0f; // extra space between lines
	float Kerning = 0.0f;     // extra space between characters
	float MaxWidth = 10.0f;   // lines wrap at this width
	bool ScreenSpace = false;
	bool DropShadow = false;
	float ShadowDistance = 0.0f;
	glm::vec4 ShadowColor = { 0.0f, 0.0f, 0.0f, 1.0f };
};

} // namespace Vorna
