// The image codecs come from stb (Debian's libstb-dev); this header keeps its warnings out of ours.
#pragma once

#pragma GCC system_header
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
