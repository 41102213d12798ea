#include "Vorna/Renderer/Material.h"

#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Shader.h"

namespace Vorna {

Material::Material(const Ref<Shader>& shader, const std::string& name)
	: m_Shader(shader), m_Name(name)
{
	// A reference to this object during construction would delete it when dropped; the registry
	// holds a weak one.
	Renderer::RegisterShaderDependency(shader, WeakRef<Material>(this));
}

} // namespace Vorna
