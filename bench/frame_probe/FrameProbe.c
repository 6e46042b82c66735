/* Preloaded into a program under measurement: notes the moment the program first puts a
 * painted frame on the X server (Qt's xcb backing store flushes through one of these two
 * calls) and writes the milliseconds since FRAME_PROBE_T0_NS (CLOCK_REALTIME, set by the
 * script just before it starts the program) to the file FRAME_PROBE_OUT. With FRAME_PROBE_EXIT
 * set, the program ends right there, so that a profiler's figures cover start-up alone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

/* The two calls' own types, declared here so that the probe needs no X development headers. */
typedef struct xcb_connection_t xcb_connection_t;
typedef struct {
    unsigned int sequence;
} xcb_void_cookie_t;
typedef uint32_t xcb_drawable_t;
typedef uint32_t xcb_gcontext_t;
typedef uint32_t xcb_shm_seg_t;

static atomic_int g_noted;

static void NoteFirstFrame(void)
{
    if (atomic_exchange(&g_noted, 1))
        return;
    if (getenv("FRAME_PROBE_EXIT") != NULL)
        _exit(0);
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* t0 = getenv("FRAME_PROBE_T0_NS");
    const char* out = getenv("FRAME_PROBE_OUT");
    if (t0 == NULL || out == NULL)
        return;
    const long long nowNs = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    FILE* f = fopen(out, "w");
    if (f == NULL)
        return;
    fprintf(f, "%.1f\n", (double)(nowNs - atoll(t0)) / 1e6);
    fclose(f);
}

/* The toolkit loads its X backend with dlopen, so the real call is not always next in the global
 * search order: fall back to the library that holds it, which is loaded by then. */
static void* RealCall(const char* name, const char* library)
{
    void* real = dlsym(RTLD_NEXT, name);
    if (real == NULL) {
        void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
        if (handle != NULL)
            real = dlsym(handle, name);
    }
    if (real == NULL) {
        fprintf(stderr, "frame probe: %s not found\n", name);
        abort();
    }
    return real;
}

#define FORWARD(library, ret, name, params, args)                         \
    ret name params                                                       \
    {                                                                     \
        static ret(*real) params;                                         \
        if (real == NULL)                                                 \
            real = (ret(*) params)RealCall(#name, library);               \
        NoteFirstFrame();                                                 \
        return real args;                                                 \
    }

FORWARD("libxcb.so.1", xcb_void_cookie_t, xcb_put_image,
        (xcb_connection_t * c, uint8_t format, xcb_drawable_t drawable, xcb_gcontext_t gc, uint16_t width,
         uint16_t height, int16_t dst_x, int16_t dst_y, uint8_t left_pad, uint8_t depth, uint32_t data_len,
         const uint8_t* data),
        (c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data))

FORWARD("libxcb-shm.so.0", xcb_void_cookie_t, xcb_shm_put_image,
        (xcb_connection_t * c, xcb_drawable_t drawable, xcb_gcontext_t gc, uint16_t total_width,
         uint16_t total_height, uint16_t src_x, uint16_t src_y, uint16_t src_width, uint16_t src_height,
         int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format, uint8_t send_event, xcb_shm_seg_t shmseg,
         uint32_t offset),
        (c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x, dst_y, depth,
         format, send_event, shmseg, offset))
