#pragma once

namespace Vorna::MujocoErrorGuard {

// Exit status of a process that MuJoCo stopped with an error, distinct from a crash (a signal)
// and from an ordinary failure (1).
inline constexpr int ExitStatus = 86;

// Routes MuJoCo's messages into the engine's log. A warning is logged under the tag "Mujoco" and
// MuJoCo goes on. An error is logged under the same tag, every log is flushed, and the process
// ends at once with ExitStatus: MuJoCo's error handler must not return, and nothing may unwind
// through MuJoCo's C frames, so ending is the only safe answer. The editor keeps its own calls
// away from MuJoCo's error paths (files are parsed before they are scanned, indices are checked).
// Installed once at start, before any other thread calls MuJoCo.
void Install();

} // namespace Vorna::MujocoErrorGuard
