// The editors' preview: one enemy of a type on an empty field, moved and fired by the game's own
// interpreter frame by frame, so what the editor shows is what play will do.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/State.h"

// Where the preview's enemy appears: the middle of the field's top.
inline constexpr float kPreviewStartX = 144;
inline constexpr float kPreviewStartY = 32;

struct PreviewPoint {
    float X = 0;
    float Y = 0;
};

class EnemyPreview {
public:
    // The sheets come from the game's own pictures in programDir.
    explicit EnemyPreview(const std::filesystem::path& programDir);
    ~EnemyPreview();
    EnemyPreview(const EnemyPreview&) = delete;
    EnemyPreview& operator=(const EnemyPreview&) = delete;

    // Starts again from frame 0 with a copy of the tables: one enemy of `kind`, moved by `pattern`
    // (its own pattern when pattern < 0), at the start point. A kind out of the table shows nothing.
    void Restart(const TableState& tables, int kind, int pattern = -1);
    // One frame of play: the enemy steps and fires, its bullets fly, all drawn on the picture.
    void Step();

    const Surface& Picture() const;
    const Surface& Sheet() const;  // the enemies' sprite sheet
    bool Alive() const;
    PreviewPoint Position() const;
    int Frame() const { return frame_; }

private:
    struct Sandbox;
    std::unique_ptr<Sandbox> s_;
    int frame_ = 0;
};

// The enemy's position after each of `frames` frames (fewer when its pattern ends sooner).
std::vector<PreviewPoint> TracePath(const TableState& tables, int kind, int pattern, int frames);
