// Placeholder: silent devices until the SDL implementations are built.
#include "platform/sdl/SdlPlatform.h"

namespace {
struct NoJoystick : JoystickDevice {
    uint32_t joyGetNumDevs() override { return 0; }
    uint32_t joyGetPosEx(uint32_t, JOYINFOEX&) override { return 165; }
};
struct NoMci : MciDevice {
    uint32_t mciSendString(const std::string&, std::string*, int) override { return 263; }
};
struct NoWave : WaveOut {
    void sndPlaySound(const std::vector<uint8_t>&) override {}
};
}  // namespace

SdlServices CreateSdlServices() {
    return {std::make_unique<NoJoystick>(), std::make_unique<NoMci>(), std::make_unique<NoWave>()};
}
