#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant of the hosting layer: managed code may hold pointers into our state, so the
// process stops at once rather than unwinding through frames the runtime owns.
#define TESSEL_VERIFY(expression)                                                                         \
	do                                                                                                    \
	{                                                                                                     \
		if (!(expression))                                                                                \
		{                                                                                                 \
			std::fprintf(stderr, "[Tessel.Native]: Assert Failed! Expression: %s at %s:%d\n", #expression, \
						 __FILE__, __LINE__);                                                             \
			std::fflush(stderr);                                                                          \
			std::abort();                                                                                 \
		}                                                                                                 \
	} while (false)
