#include "Vorna/Renderer/RenderCommandQueue.h"

#include <utility>

namespace Vorna {

void RenderCommandQueue::Submit(Command command)
{
	std::scoped_lock lock(m_CommandsMutex);
	m_Commands.push_back(std::move(command));
}

void RenderCommandQueue::Execute()
{
	std::vector<Command> commands;
	{
		std::scoped_lock lock(m_CommandsMutex);
		commands.swap(m_Commands);
	}
	for (Command& command : commands)
		command();
}

size_t RenderCommandQueue::GetCommandCount() const
{
	std::scoped_lock lock(m_CommandsMutex);
	return m_Commands.size();
}

void RenderCommandQueue::Clear()
{
	std::scoped_lock lock(m_CommandsMutex);
	m_Commands.clear();
}

} // namespace Vorna
