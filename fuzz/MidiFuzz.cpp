// A music piece's length from its own events, on any bytes: nothing, or a length that is a number
// of seconds from zero up; and the instruments it asks for: nothing, or banks and programs in range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/MidiLength.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::vector<uint8_t> smf(data, data + size);
    if (auto seconds = MidiLengthSeconds(smf); seconds && !(std::isfinite(*seconds) && *seconds >= 0)) std::abort();
    if (auto instruments = MidiInstruments(smf))
        for (const MidiInstrument& i : *instruments)
            if (i.Bank < 0 || i.Bank > kDrumBank || i.Program < 0 || i.Program > 127) std::abort();
    return 0;
}
