// The PNG writer's code, which the desktop gets from Debian's prebuilt stb library.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
