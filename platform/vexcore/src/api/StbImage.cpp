// The one compiled copy of stb_image and stb_image_write in the library (every other file
// includes the headers without the IMPLEMENTATION macros).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
// The library is used from one thread. Thread-local state in a library the host loads at run
// time makes LeakSanitizer (of Debian 12's GCC) read stale dynamic TLS records and crash at exit.
#define STBI_NO_THREAD_LOCALS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop
