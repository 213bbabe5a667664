// The desktop build links Debian's libstb, which holds these; the browser
// build compiles them from the same headers.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
