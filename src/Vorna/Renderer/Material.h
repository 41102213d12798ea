#pragma once

#include "Vorna/Core/Ref.h"

#include <string>

namespace Vorna {

class Shader;

// A shader's inputs of descriptor set 0 with their values. For now only what the renderer's
// shader registry needs: a material registers itself as a user of its shader and is told when the
// shader is reloaded; bindings and values come with the material system.
class Material : public RefCounted
{
public:
	Material(const Ref<Shader>& shader, const std::string& name);

	// Called by Renderer::OnShaderReloaded. Main thread.
	void OnShaderReloaded() {}

	const Ref<Shader>& GetShader() const { return m_Shader; }
	const std::string& GetName() const { return m_Name; }

private:
	Ref<Shader> m_Shader;
	std::string m_Name;
};

} // namespace Vorna
