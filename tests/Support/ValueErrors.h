#pragma once

#include "Vorna/Core/Value.h"

#include <string>

namespace Vorna::TestSupport {

// Runs `action` and returns the text of the ValueError it raised, or "no error".
template<typename Action>
std::string ValueErrorOf(Action action)
{
	try
	{
		action();
	}
	catch (const ValueError& error)
	{
		return error.what();
	}
	return "no error";
}

} // namespace Vorna::TestSupport
