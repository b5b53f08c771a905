#include "platform/PieceDevice.h"

bool PieceDevice::Open(const std::filesystem::path& dir, const std::string& name) {
    if (Mode() != MusicMode::Closed) return false;  // the alias is taken
    // The name is taken as it is, whatever it holds: a folder of that name is simply not a piece.
    if (name.empty() || name.find('\0') != std::string::npos || !player_.Load(dir / name)) return false;
    player_.SetRepeat(false);
    mode_ = MusicMode::Stopped;
    return true;
}

void PieceDevice::Close() {
    if (Mode() == MusicMode::Closed) return;
    player_.Halt();
    player_.Unload();
    mode_ = MusicMode::Closed;
}

void PieceDevice::Play() {
    switch (Mode()) {
        case MusicMode::Paused:
            player_.Resume();
            mode_ = MusicMode::Playing;
            break;
        case MusicMode::Stopped:
            player_.Start();
            mode_ = MusicMode::Playing;
            break;
        default:  // a piece at its end stands there: playing on from there is silence
            break;
    }
}

void PieceDevice::PlayFromStart() {
    if (Mode() == MusicMode::Closed) return;
    player_.Start();
    mode_ = MusicMode::Playing;
}

void PieceDevice::Stop() {
    if (Mode() != MusicMode::Playing) return;
    player_.Pause();
    mode_ = MusicMode::Paused;
}

void PieceDevice::SeekToStart() {
    if (Mode() == MusicMode::Closed) return;
    player_.Halt();
    mode_ = MusicMode::Stopped;
}

void PieceDevice::SetRepeat(bool on) {
    if (Mode() != MusicMode::Closed) player_.SetRepeat(on);
}

MusicMode PieceDevice::Mode() {
    if (mode_ == MusicMode::Playing && player_.Finished()) mode_ = MusicMode::Ended;
    return mode_;
}

uint32_t PieceDevice::LengthMs() {
    return Mode() == MusicMode::Closed ? 0 : player_.LengthMs();
}

uint32_t PieceDevice::PositionMs() {
    switch (Mode()) {
        case MusicMode::Closed:
        case MusicMode::Stopped:
            return 0;
        case MusicMode::Ended:
            return player_.LengthMs();
        default:
            return player_.PositionMs();
    }
}
