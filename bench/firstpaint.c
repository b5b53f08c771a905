/* Time from exec to the first coloured pixels on the X screen: starts the command given, then
 * reads the whole root window back about every millisecond (through MIT-SHM where the server has
 * it: a plain GetImage of the screen takes the server several milliseconds, which would be counted
 * against whichever program is measured) until a pixel with colour in it (not
 * black, grey or white: its channels differ by more than 48) shows. Prints the milliseconds and the
 * process id, then leaves the program running for the caller (who ends it).
 *   firstpaint TIMEOUT_MS COMMAND [ARG...]      (DISPLAY must name the screen; a black root) */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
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

/* The screen as it is now; on shared memory, one image read into again and again. */
static Display* display;
static Window root;
static XWindowAttributes screen;
static XImage* shared;
static XShmSegmentInfo segment;

static void ShareScreen(void) {
    if (!XShmQueryExtension(display)) return;
    XImage* image = XShmCreateImage(display, screen.visual, (unsigned)screen.depth, ZPixmap, NULL, &segment,
                                    (unsigned)screen.width, (unsigned)screen.height);
    if (!image) return;
    segment.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * (size_t)image->height, IPC_CREAT | 0600);
    if (segment.shmid < 0) {
        XDestroyImage(image);
        return;
    }
    segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
    segment.readOnly = False;
    shmctl(segment.shmid, IPC_RMID, NULL); /* gone once both sides let go */
    if (segment.shmaddr == (char*)-1 || !XShmAttach(display, &segment)) {
        XDestroyImage(image);
        return;
    }
    XSync(display, False);
    shared = image;
}

/* 1 when a pixel with colour in it is on the screen, 0 when none, -1 when it cannot be read. */
static int ScreenColoured(void) {
    if (shared) {
        if (!XShmGetImage(display, root, shared, 0, 0, AllPlanes)) return -1;
        return shared->bits_per_pixel == 32 ? Coloured(shared) : -1;
    }
    XImage* image = XGetImage(display, root, 0, 0, (unsigned)screen.width, (unsigned)screen.height, AllPlanes, ZPixmap);
    int seen = image && image->bits_per_pixel == 32 ? Coloured(image) : -1;
    if (image) XDestroyImage(image);
    return seen;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: firstpaint TIMEOUT_MS COMMAND [ARG...]\n");
        return 2;
    }
    const double timeout = atof(argv[1]);
    display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "firstpaint: cannot open the display\n");
        return 2;
    }
    root = DefaultRootWindow(display);
    XGetWindowAttributes(display, root, &screen);
    ShareScreen();
    /* the window of a program measured before must be gone first */
    for (int tries = 0;; ++tries) {
        if (ScreenColoured() == 0) break;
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
        const int seen = ScreenColoured();
        const double at = NowMs() - start;
        if (seen == 1) {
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
