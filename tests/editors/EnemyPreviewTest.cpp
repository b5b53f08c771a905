#include <gtest/gtest.h>

#include "data/Tables.h"
#include "editors/preview/EnemyPreview.h"
#include "support/PlayedEnemy.h"

namespace {

constexpr int kFrames = 400;

// The game's own tables, as play reads them.
TableState GameTables() {
    TableState t;
    const std::filesystem::path dir = QUILMARE_PROGRAM_DIR;
    EXPECT_GT(ReadEnemyTypeTable(dir / kEnemyDataFile, t.EnemyType), 0);
    EXPECT_GT(ReadEneMoveTable(dir / kEneMoveFile, t.EneMove), 0);
    return t;
}

// Every type of the game's tables: the preview and the traced path go where play goes, frame by
// frame, through the patterns' jumps, repeats and volleys, and end when play ends.
TEST(EnemyPreviewTest, EveryTypeMovesAsInPlay) {
    const TableState tables = GameTables();
    EnemyPreview preview(QUILMARE_PROGRAM_DIR);
    for (int kind = 0; kind < kEnemyTypes; ++kind) {
        SCOPED_TRACE(kind);
        PlayedEnemy play(tables, kind);
        preview.Restart(tables, kind);
        const std::vector<PreviewPoint> path = TracePath(tables, kind, -1, kFrames);
        int frame = 0;
        for (; frame < kFrames && play.Enemy().Mode == EnemyMode::Alive; ++frame) {
            play.Frame();
            preview.Step();
            ASSERT_EQ(preview.Position().X, play.Enemy().X) << "frame " << frame;
            ASSERT_EQ(preview.Position().Y, play.Enemy().Y) << "frame " << frame;
            ASSERT_EQ(preview.Alive(), play.Enemy().Mode == EnemyMode::Alive) << "frame " << frame;
            ASSERT_LT(static_cast<std::size_t>(frame), path.size());
            ASSERT_EQ(path[static_cast<std::size_t>(frame)].X, play.Enemy().X) << "frame " << frame;
            ASSERT_EQ(path[static_cast<std::size_t>(frame)].Y, play.Enemy().Y) << "frame " << frame;
        }
        EXPECT_EQ(path.size(), static_cast<std::size_t>(frame));
    }
}

// The preview's picture is play's picture: the enemy's sprite from the sheet and its bullets.
TEST(EnemyPreviewTest, PictureIsPlaysPicture) {
    const TableState tables = GameTables();
    EnemyPreview preview(QUILMARE_PROGRAM_DIR);
    for (int kind : {0, 5, 20}) {
        SCOPED_TRACE(kind);
        PlayedEnemy play(tables, kind);
        preview.Restart(tables, kind);
        bool drewSomething = false;
        for (int frame = 0; frame < 120 && play.Enemy().Mode == EnemyMode::Alive; ++frame) {
            play.Frame();
            preview.Step();
            ASSERT_EQ(preview.Picture().Pixels(), play.g.Crt.Pixels()) << "frame " << frame;
            for (Pixel p : play.g.Crt.Pixels()) drewSomething |= p != ToPixel(kBlack);
        }
        EXPECT_TRUE(drewSomething);
    }
}

// The movement editor's preview plays the chosen pattern in place of the type's own.
TEST(EnemyPreviewTest, ChosenPatternTakesThePlaceOfTheTypes) {
    TableState tables;
    tables.EnemyType[3].MoveNo = 0;
    tables.EneMove(9, 0) = EneMoveRec{2.5f, -1.0f};
    tables.EneMove(9, 0).Flag = 0;
    const std::vector<PreviewPoint> path = TracePath(tables, 3, 9, 1);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0].X, kPreviewStartX + 2.5f);
    EXPECT_EQ(path[0].Y, kPreviewStartY - 1.0f);
}

}  // namespace
