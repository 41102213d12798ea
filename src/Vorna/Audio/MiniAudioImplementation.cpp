// The one unit that compiles miniaudio. Debian's stb_vorbis header comes first: seeing it, miniaudio
// builds its Ogg Vorbis decoder over stb_vorbis, whose code Debian's libstb carries.
#include <stb_vorbis.h>

#define MINIAUDIO_IMPLEMENTATION
#include <miniaudio.h>
