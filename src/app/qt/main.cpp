#include <malloc.h>

#include "app/qt/Program.h"

int main(int argc, char** argv) {
    // Every thread that allocates would otherwise get a malloc arena of its own, kept for the
    // whole run: the music's loader thread leaves megabytes of freed scratch in one, which the
    // game's thread can never reuse. With a single arena what one thread frees the other takes.
    mallopt(M_ARENA_MAX, 1);
    // A block of 64 KB or more (a picture, the file it came from, a surface) gets pages of its own
    // and gives them back the moment it is freed. Pictures are read again at every stage setup,
    // and glibc's sliding threshold would soon take such blocks from the heap, where one freed
    // below a live allocation stays resident for good.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    return RunFromCommandLine(argc, argv);
}
