// The editors' preview pane, on pictures of it: what it shows is play's own picture of the enemy.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "EditorTestSupport.h"
#include "editors/qt/EditorWindows.h"
#include "editors/qt/PreviewPane.h"
#include "support/PlayedEnemy.h"

namespace {

// Play's own picture of one enemy of `kind` moved by `pattern` from the preview's start point,
// after `frames` frames, at the pane's size.
QImage PlayedPicture(const TableState& tables, int kind, int pattern, int frames) {
    PlayedEnemy play(tables, kind, pattern);
    for (int f = 0; f < frames; ++f) play.Frame();
    QImage shown(PreviewPane::kFieldWidth, PreviewPane::kFieldHeight, QImage::Format_RGB32);
    QPainter p(&shown);
    p.drawImage(QRect(0, 0, PreviewPane::kFieldWidth, PreviewPane::kFieldHeight), SurfaceView(play.g.Crt));
    return shown;
}

QImage Field(PreviewPane& pane) {
    return pane.grab()
        .toImage()
        .copy(0, pane.FieldTop(), PreviewPane::kFieldWidth, PreviewPane::kFieldHeight)
        .convertToFormat(QImage::Format_RGB32);
}

bool AnythingDrawn(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0) return true;
    return false;
}

struct PreviewPaneTest : ::testing::Test {
    void SetUp() override { EnsureQtApp(); }
    TestGame game{QUILMARE_PROGRAM_DIR};
    GameState& g() { return game.g(); }
    CapturedMessages messages;
};

// The enemy-type editor plays the chosen type, step by step, exactly as play draws it, and shows
// the type's cell from the sheet.
TEST_F(PreviewPaneTest, TypeEditorShowsPlaysPictureFrameByFrame) {
    EnemyDataEdit w(g(), messages.Reporter());
    PreviewPane& pane = w.Preview();
    EXPECT_TRUE(pane.Playing());
    const int kind = 4;
    ScrollTo(&w, "HScroll1", kind);
    pane.Pause();
    EXPECT_EQ(pane.Preview().Frame(), 0);
    const int pattern = g().EnemyType[kind].MoveNo;
    for (int frames : {1, 2, 25}) {
        while (pane.Preview().Frame() < frames) Click(&pane, "PreviewStep");
        QImage played = PlayedPicture(g(), kind, pattern, frames);
        ASSERT_TRUE(AnythingDrawn(played));
        EXPECT_EQ(Field(pane), played) << "frame " << frames;
    }
    EXPECT_FALSE(pane.Playing());

    Click(&pane, "PreviewRestart");
    EXPECT_EQ(pane.Preview().Frame(), 0);
    EXPECT_EQ(pane.Preview().Position().X, kPreviewStartX);

    const EnemyTypeRec& type = g().EnemyType[kind];
    QImage cell = pane.grab().toImage().copy(0, 0, type.Width, type.Height).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(cell, SurfaceView(pane.Preview().Sheet()).copy(type.X, type.Y, type.Width, type.Height));
}

// The movement editor plays the chosen pattern and draws its path through where the sprite's
// middle goes.
TEST_F(PreviewPaneTest, MoveEditorDrawsThePatternsPath) {
    EnemyMoveEdit w(g(), messages.Reporter());
    PreviewPane& pane = w.Preview();
    int pattern = g().EnemyType[4].MoveNo;
    ScrollTo(&w, "VScroll1", pattern);
    pane.Pause();
    int kind = 0;
    while (g().EnemyType[static_cast<std::size_t>(kind)].MoveNo != pattern) ++kind;
    const EnemyTypeRec& type = g().EnemyType[static_cast<std::size_t>(kind)];
    std::vector<PreviewPoint> path = TracePath(g(), kind, pattern, 40);
    ASSERT_EQ(path.size(), 40u);
    QImage shot = pane.grab().toImage();
    for (int f : {10, 39}) {
        int x = static_cast<int>((path[static_cast<std::size_t>(f)].X + type.Width / 2.0) / PreviewPane::kScale);
        int y = static_cast<int>((path[static_cast<std::size_t>(f)].Y + type.Height / 2.0) / PreviewPane::kScale);
        bool yellow = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                yellow |= (shot.pixel(x + dx, pane.FieldTop() + y + dy) & 0xFFFFFF) == 0xFFFF00;
        EXPECT_TRUE(yellow) << "frame " << f << " at " << x << "," << y;
    }
}

}  // namespace
