#pragma once

#include "Vorna/Core/Ref.h"

#include <glm/vec3.hpp>

#include <string>

namespace Vorna {

class Scene;

// Sets one property of an entity's PointLight, DirectionalLight, SpotLight or SkyLight component (named with or without "Component") from an
// agent's text. Replies "SUCCESS: ..." or "ERROR: ..."; an error changes nothing. Main thread.
class LightPropertySetter
{
public:
	// Each success is one undo step. Values are stored as parsed (no clamping); a name outside the
	// four lights is refused with the list of the four.
	static std::string SetProperty(Ref<Scene> scene, const std::string& entity, const std::string& componentType, const std::string& property, const std::string& value);

	// The same for an area light ("Radiance"/"Color", "Intensity", "Width", "Height", "TwoSided").
	// The tool does not route area lights here: agents are not offered them yet.
	static std::string SetAreaLightProperty(Ref<Scene> scene, const std::string& entity, const std::string& property, const std::string& value);

	// The value forms every light shares: each parses `value` into the field and replies, or leaves
	// the field and replies with the invalid-format error.
	static std::string SetRadianceProperty(const std::string& value, glm::vec3& radiance);
	static std::string SetIntensityProperty(const std::string& value, float& intensity);
	static std::string SetLightSizeProperty(const std::string& value, float& lightSize);
	static std::string SetSoftShadowsProperty(const std::string& value, bool& softShadows);
};

} // namespace Vorna
