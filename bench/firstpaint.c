/* Time from exec to the first coloured pixels on the X screen: starts the command given, then
 * reads the whole root window back about every millisecond until a pixel with colour in it (not
 * black, grey or white: its channels differ by more than 48) shows. Prints the milliseconds and the
 * process id, then leaves the program running for the caller (who ends it).
 *   firstpaint TIMEOUT_MS COMMAND [ARG...]      (DISPLAY must name the screen; a black root) */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static int Coloured(XImage* image) {
    for (int y = 0; y < image->height; ++y) {
        const unsigned char* row = (const unsigned char*)image->data + (long)y * image->bytes_per_line;
        for (int x = 0; x < image->width; ++x) {
            /* 32 bits a pixel, blue, green, red, unused: the layout of a 24-bit deep X screen */
            int b = row[4 * x], g = row[4 * x + 1], r = row[4 * x + 2];
            int hi = r > g ? (r > b ? r : b) : (g > b ? g : b);
            int lo = r < g ? (r < b ? r : b) : (g < b ? g : b);
            if (hi - lo > 48) return 1;
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: firstpaint TIMEOUT_MS COMMAND [ARG...]\n");
        return 2;
    }
    const double timeout = atof(argv[1]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "firstpaint: cannot open the display\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    XWindowAttributes screen;
    XGetWindowAttributes(display, root, &screen);
    /* the window of a program measured before must be gone first */
    for (int tries = 0;; ++tries) {
        XImage* image = XGetImage(display, root, 0, 0, (unsigned)screen.width, (unsigned)screen.height, AllPlanes,
                                  ZPixmap);
        int clean = image && image->bits_per_pixel == 32 && !Coloured(image);
        if (image) XDestroyImage(image);
        if (clean) break;
        if (tries == 2000) {
            fprintf(stderr, "firstpaint: the screen does not come clean\n");
            return 2;
        }
        struct timespec pause = {0, 1000000};
        nanosleep(&pause, NULL);
    }
    const double start = NowMs();
    pid_t pid = fork();
    if (pid == 0) {
        /* the program's own output would hold the caller's pipe open for as long as it runs */
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    if (pid < 0) return 2;
    for (;;) {
        XImage* image = XGetImage(display, root, 0, 0, (unsigned)screen.width, (unsigned)screen.height, AllPlanes,
                                  ZPixmap);
        const double at = NowMs() - start;
        int seen = image && image->bits_per_pixel == 32 && Coloured(image);
        if (image) XDestroyImage(image);
        if (seen) {
            printf("%.1f %d\n", at, (int)pid);
            return 0;
        }
        if (at > timeout) {
            printf("timeout %d\n", (int)pid);
            return 1;
        }
        struct timespec pause = {0, 500000};
        nanosleep(&pause, NULL);
    }
}
