// Every allocation the benchmark program makes is counted, so a benchmark can tell how many a
// stretch of play made: the count after it less the count before. The bytes they hold are counted
// too (as malloc gives them out), with the most ever held at once.
#pragma once

#include <cstdint>

uint64_t AllocationsSoFar();
int64_t BytesHeld();
// The most bytes held at once since the last call (which starts the watch again from now).
int64_t MostBytesHeldSinceLastAsked();
