// Every allocation the benchmark program makes is counted, so a benchmark can tell how many a
// stretch of play made: the count after it less the count before.
#pragma once

#include <cstdint>

uint64_t AllocationsSoFar();
