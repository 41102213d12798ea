#pragma once

#include "Vorna/Core/Log.h"

// A verify check guards an invariant in every build: when it fails the program logs
// "Verify Failed (<file>:<line>) [: message]" and ends through Log::FatalBreak.
// Bad input from files, peers or users must never reach a verify; it is reported as a value.
#define VN_VERIFY_IMPL_(type, condition, ...)                                                   \
	do                                                                                          \
	{                                                                                           \
		if (!(condition)) [[unlikely]]                                                          \
		{                                                                                       \
			::Vorna::Log::PrintAssertMessage(::Vorna::Log::Type::type,                          \
				"Verify Failed (" __FILE__ ":" VN_STRINGIFY(__LINE__) ") " __VA_OPT__(, ) __VA_ARGS__); \
			::Vorna::Log::FatalBreak();                                                         \
		}                                                                                       \
	} while (false)

#define VN_CORE_VERIFY(condition, ...) VN_VERIFY_IMPL_(Core, condition __VA_OPT__(, ) __VA_ARGS__)
#define VN_VERIFY(condition, ...) VN_VERIFY_IMPL_(Client, condition __VA_OPT__(, ) __VA_ARGS__)
