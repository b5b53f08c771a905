// Play's side of the preview tests: an ordinary game with one enemy of a type at the preview's
// start point, in a slot of its own, its sheets loaded the way a stage loads them.
#pragma once

#include "editors/preview/EnemyPreview.h"
#include "enemies/Enemies.h"
#include "player/Player.h"
#include "support/Fakes.h"

struct PlayedEnemy {
    TestGame t{QUILMARE_PROGRAM_DIR};
    GameState& g = t.g();
    static constexpr int kSlot = 7;

    // pattern < 0: the type's own.
    PlayedEnemy(const TableState& tables, int kind, int pattern = -1) {
        static_cast<TableState&>(g) = tables;
        if (pattern >= 0) g.EnemyType[static_cast<std::size_t>(kind)].MoveNo = static_cast<uint8_t>(pattern);
        t.Menu.SetChecked(MenuItem::Invincible, true);  // the preview's ship is never hit either
        g.Resources.SetDirectory(QUILMARE_PROGRAM_DIR);
        g.EneShotPic.SetPicture(g.Resources.Load("EneShotPic"));
        g.EnemyPic.SetPicture(g.Resources.Load("250"));
        g.Crt.SetBackColor(kBlack);
        g.Rng.seed(1);
        for (auto& e : g.Enemy) e = {};
        for (auto& b : g.EneShot) b = {};
        EnemyInstance& e = g.Enemy[kSlot];
        e.Kind = static_cast<uint8_t>(kind);
        e.Mode = EnemyMode::Alive;
        e.Hp = 1;
        e.X = kPreviewStartX;
        e.Y = kPreviewStartY;
    }
    // The enemies' part of a frame of play.
    void Frame() {
        g.Crt.Cls();
        MoveEnemy(g, g, g);
        MoveEnemyShots(g, g, g);
    }
    const EnemyInstance& Enemy() const { return g.Enemy[kSlot]; }
};
