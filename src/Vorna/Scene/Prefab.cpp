#include "Vorna/Scene/Prefab.h"

#include "Vorna/Scene/Scene.h"

namespace Vorna {

Prefab::Prefab() : m_Scene(Scene::CreateEmpty())
{
}

Prefab::~Prefab() = default;

} // namespace Vorna
