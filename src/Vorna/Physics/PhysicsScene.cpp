#include "Vorna/Physics/PhysicsScene.h"

namespace Vorna {

Ref<CharacterController> PhysicsScene::GetCharacterControllerByEntityID(UUID entityID) const
{
	auto it = m_CharacterControllers.find(entityID);
	return it == m_CharacterControllers.end() ? nullptr : it->second;
}

} // namespace Vorna
