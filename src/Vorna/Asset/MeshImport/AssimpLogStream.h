#pragma once

namespace Vorna {

// Makes Assimp's default logger pass its messages to the engine log under the tag "Assimp" (no
// log file). Done once per process, however many threads ask at once; a logger that someone
// else installed before is left alone. Any thread.
void EnsureAssimpLogger();

} // namespace Vorna
