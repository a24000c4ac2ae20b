/* The stb implementations the engine uses, compiled for the browser build. The desktop links
   Debian's libstb, which holds the same ones compiled. */
#include <stb/stb_vorbis.h>
