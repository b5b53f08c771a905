/*
 * Plays a lone enemy, in slot 0 of a private GameState, through the game's own movement and bullet
 * routines. StartEnemy resets that state and PlayFrame runs one frame; TracePath and the
 * EnemyPreview class are both built on these two, so a traced path and the enemy on show begin
 * alike. TracePath uses a throwaway Field, while EnemyPreview keeps one for its lifetime and hands
 * out its surfaces by reference.
 */
#include "editors/preview/EnemyPreview.h"

#include "enemies/Enemies.h"
#include "player/Player.h"
#include "render/WindowPictures.h"

namespace {

// The preview's ship cannot be hit, so bullets fly on past it and nothing ends the preview.
struct PreviewSettings final : Settings {
    bool Wait() override { return true; }
    bool Invincible() override { return true; }
    bool Effects() override { return false; }
    bool Bgm() override { return false; }
    bool Easy() override { return false; }
    bool Normal() override { return true; }
    bool Hard() override { return false; }
};

// The preview always plays the same bullets' aims from the same start.
constexpr unsigned kPreviewSeed = 1;

struct Field {
    PreviewSettings settings;
    GameState g;
    // The pointer leads into this same object, so a Field must stay where it was built; both users
    // hold it by unique_ptr.
    Field() { g.P.settings = &settings; }
};

void StartEnemy(GameState& g, const TableState& tables, int kind, int pattern) {
    // Assigns just the TableState base, so the pattern override below changes this copy and not
    // the caller's tables.
    static_cast<TableState&>(g) = tables;
    g.Enemy = {};
    g.EneShot = {};
    g.Rng.seed(kPreviewSeed);
    g.Crt.Cls();
    // The slots and the picture are already cleared here, so a kind out of range does not leave
    // the previous enemy behind.
    if (kind < 0 || kind >= kEnemyTypes) return;
    EnemyTypeRec& type = g.EnemyType[static_cast<std::size_t>(kind)];
    if (pattern >= 0 && pattern < kPatterns) type.MoveNo = static_cast<uint8_t>(pattern);
    EnemyInstance& e = g.Enemy[0];
    e.Kind = static_cast<uint8_t>(kind);
    e.Mode = EnemyMode::Alive;
    e.Hp = 1;
    e.X = kPreviewStartX;
    e.Y = kPreviewStartY;
}

// The enemies' part of a frame of play, in the game's order, on a cleared field.
void PlayFrame(GameState& g) {
    g.Crt.Cls();
    // Enemies go first, so a bullet fired in this frame is already in its slot when the shots are
    // moved.
    MoveEnemy(g, g, g);
    MoveEnemyShots(g, g, g);
}

}  // namespace

struct EnemyPreview::Sandbox : Field {};

std::vector<PreviewPoint> TracePath(const TableState& tables, int kind, int pattern, int frames) {
    auto s = std::make_unique<Field>();
    StartEnemy(s->g, tables, kind, pattern);
    std::vector<PreviewPoint> path;
    // Alive is tested before the frame is played, so the frame in which the enemy leaves play
    // still adds a point.
    for (int f = 0; f < frames && s->g.Enemy[0].Mode == EnemyMode::Alive; ++f) {
        PlayFrame(s->g);
        path.push_back({s->g.Enemy[0].X, s->g.Enemy[0].Y});
    }
    return path;
}

EnemyPreview::EnemyPreview(const std::filesystem::path& programDir) : s_(std::make_unique<Sandbox>()) {
    GameState& g = s_->g;
    g.Resources.SetDirectory(programDir);
    LoadWindowPictures(g);
    g.EnemyPic.SetPicture(g.Resources.Load("250"));
    g.Crt.SetBackColor(kBlack);
}

// Defined here because unique_ptr needs the complete Sandbox to delete it, and the header only
// declares that type.
EnemyPreview::~EnemyPreview() = default;

void EnemyPreview::Restart(const TableState& tables, int kind, int pattern) {
    StartEnemy(s_->g, tables, kind, pattern);
    frame_ = 0;
}

void EnemyPreview::Step() {
    PlayFrame(s_->g);
    ++frame_;
}

const Surface& EnemyPreview::Picture() const {
    return s_->g.Crt;
}
bool EnemyPreview::Alive() const {
    return s_->g.Enemy[0].Mode == EnemyMode::Alive;
}
PreviewPoint EnemyPreview::Position() const {
    return {s_->g.Enemy[0].X, s_->g.Enemy[0].Y};
}
const Surface& EnemyPreview::Sheet() const {
    return s_->g.EnemyPic;
}
