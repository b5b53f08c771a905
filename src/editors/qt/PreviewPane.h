// The editors' preview pane: the chosen enemy played on a half-size field by the game's own code,
// with play, pause, single step and restart, and the path its pattern traces.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/State.h"
#include "editors/preview/EnemyPreview.h"

class QImage;
class QTimer;

// A surface's drawing area as the window system's picture, over the surface's own pixels.
QImage SurfaceView(const Surface& s);

// Which enemy the pane plays: a type and the pattern that moves it (-1: the type's own).
struct PreviewChoice {
    int Kind = 0;
    int Pattern = -1;
};

class PreviewPane : public QWidget {
public:
    static constexpr int kScale = 2;  // the field is shown at half size
    static constexpr int kFieldWidth = 320 / kScale;
    static constexpr int kFieldHeight = 480 / kScale;
    static constexpr int kCellSide = 64;  // the type's picture from the sheet, above the field

    // `showCell`: the chosen type's cell is shown above the field; `showPath`: the pattern's path
    // is drawn over it.
    PreviewPane(const TableState& tables, const std::filesystem::path& programDir,
                std::function<PreviewChoice()> choose, bool showCell, bool showPath, QWidget* parent);

    // Plays the current choice from its first frame, with the tables as they are now.
    void Restart();
    void Play();
    void Pause();
    void StepOnce();
    bool Playing() const;
    const EnemyPreview& Preview() const { return preview_; }
    // Where the field's top-left corner is in the pane.
    int FieldTop() const { return showCell_ ? kCellSide + 4 : 0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Advance();

    const TableState& tables_;
    std::function<PreviewChoice()> choose_;
    bool showCell_;
    bool showPath_;
    EnemyPreview preview_;
    PreviewChoice choice_;
    std::vector<PreviewPoint> path_;
    QTimer* timer_;
    int idle_ = 0;  // frames since the enemy left play
};
