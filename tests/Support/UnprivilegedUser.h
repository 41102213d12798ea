#pragma once

// Running a check as a user without privileges. Tests run as root here, and root writes through
// any permission bit, so a check of protection must drop to "nobody" first. Dropping is for good,
// so it happens in a child process: a death-test child (a fresh copy of the test program, with no
// other thread's locks) that runs the check and exits with its verdict.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Vorna::TestSupport {

inline constexpr uid_t NobodyId = 65534; // user and group "nobody"

// Turns this process into an unprivileged one: root becomes nobody for good; any other user is
// unprivileged already. False when the ids cannot be changed.
inline bool BecomeUnprivilegedUser()
{
	if (geteuid() != 0)
		return true;
	return setgroups(0, nullptr) == 0 && setgid(NobodyId) == 0 && setuid(NobodyId) == 0;
}

// Empty when an unprivileged process can reach `folder`; otherwise why not, for the skip message.
// Probed in a forked child that makes only system calls, so no lock of another thread matters.
inline std::string WhyUnprivilegedUserCannotReach(const std::filesystem::path& folder)
{
	const pid_t child = fork();
	if (child < 0)
		return "fork failed";
	if (child == 0)
		_exit(!BecomeUnprivilegedUser() ? 2 : access(folder.c_str(), X_OK) != 0 ? 3 : 0);

	int status = 0;
	waitpid(child, &status, 0);
	const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	if (code == 2)
		return "this process cannot change to an unprivileged user";
	if (code == 3)
		return "an unprivileged user cannot reach " + folder.string();
	return code == 0 ? std::string() : "the probe of an unprivileged user failed";
}

// Runs `check` as an unprivileged user in a fresh copy of the test program and expects it to
// return an empty text; anything else is the failure shown. The test body up to this call runs
// again in the child, so what it set up is there. Call it after WhyUnprivilegedUserCannotReach
// found nothing in the way (skip the test otherwise).
inline void ExpectAsUnprivilegedUser(const std::function<std::string()>& check)
{
	EXPECT_EXIT(
		{
			const std::string failure = BecomeUnprivilegedUser() ? check() : "could not drop privileges";
			std::cerr << failure << std::flush;
			// Not exit(): the leak check at exit cannot inspect a process that changed its user.
			_exit(failure.empty() ? 0 : 1);
		},
		::testing::ExitedWithCode(0), "");
}

} // namespace Vorna::TestSupport
