/*
 * Composes still pictures of play and of the ending by blitting cells out of finished sheets with
 * plain copy, AND and OR. A scene starts as a blank picture, usually takes the backdrop first by
 * copy, and then gathers sprites through their masks and effects by OR, so the order of calls is
 * the drawing order. Both entry points look sheets up by name and share one clipped blit; the
 * ending also prints its text on a separate surface and copies a strip of it across.
 */
#include "Scene.h"

#include <stdexcept>

#include "core/Surface.h"
#include "interludes/StaffText.h"

namespace art {
namespace {

enum class Op { Copy, And, Or };

// The result refers into the caller's vector, so it lasts only as long as that vector is left
// alone. A missing sheet throws, unlike a missing sprite definition, which is skipped.
const Picture& Find(const std::vector<Picture>& pictures, const std::string& name) {
    for (const Picture& p : pictures)
        if (p.name == name) return p;
    throw std::runtime_error("no picture " + name);
}

void Blt(Picture& dst, int dx, int dy, int w, int h, const Picture& src, int sx, int sy, Op op) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int tx = dx + x, ty = dy + y, fx = sx + x, fy = sy + y;
            // At() indexes the pixel array without a bounds check, and an x past the width would
            // land in the next row, so cells that hang over either picture are clipped here pixel
            // by pixel.
            if (tx < 0 || ty < 0 || tx >= dst.width || ty >= dst.height) continue;
            if (fx < 0 || fy < 0 || fx >= src.width || fy >= src.height) continue;
            uint32_t s = src.At(fx, fy);
            uint32_t& d = dst.At(tx, ty);
            d = op == Op::Copy ? s : (op == Op::And ? (d & s) : (d | s));
        }
}

// The mask is black under the sprite and white around it: AND clears the sprite's outline to 0 and
// keeps the rest, then OR fills the hole. Swapped, the AND would wipe out the sprite just drawn.
void Masked(Picture& dst, int dx, int dy, int w, int h, const Picture& src, int sx, int sy, int mx, int my) {
    Blt(dst, dx, dy, w, h, src, mx, my, Op::And);
    Blt(dst, dx, dy, w, h, src, sx, sy, Op::Or);
}

const SpriteDef* Sprite(const std::vector<SpriteDef>& sprites, const std::string& name) {
    for (const SpriteDef& d : sprites)
        if (d.name == name) return &d;
    return nullptr;
}

void Enemy(Picture& dst, const std::vector<Picture>& pics, const std::vector<SpriteDef>& sprites,
           const std::string& name, int frame, int x, int y) {
    const SpriteDef* d = Sprite(sprites, name);
    if (!d) return;
    const Picture& sheet = Find(pics, std::to_string(d->sheet));
    // Frames lie side by side and wrap, so frame 4 of a three-frame sprite takes column 1. The
    // mask sits directly below its frame, one cell height down.
    int sx = d->x + (frame % d->frames) * d->width;
    Masked(dst, x, y, d->width, d->height, sheet, sx, d->y, sx, d->y + d->height);
}

void Bullets(Picture& dst, const Picture& s, int x, int y) {
    Blt(dst, x, y, 8, 8, s, 16, 8, Op::Or);               // kind 1
    Masked(dst, x + 14, y, 8, 16, s, 0, 0, 8, 0);         // kind 2
    Masked(dst, x + 28, y, 16, 16, s, 32, 0, 48, 0);      // kind 3
    Masked(dst, x + 48, y - 8, 32, 32, s, 0, 16, 0, 48);  // kind 4
    Masked(dst, x + 84, y, 16, 16, s, 32, 16, 48, 16);    // kind 5
    // The trail climbs from y - 14 to y - 70 in steps of 14, so its 16-pixel cells overlap by two
    // rows. The head comes afterwards because its mask has to cut away the trail's lowest rows.
    for (int j = 4; j >= 0; --j) Blt(dst, x + 106, y - 14 * (j + 1), 16, 16, s, 64, 16 * j, Op::Or);
    Masked(dst, x + 106, y, 16, 16, s, 32, 32, 48, 32);   // kind 6/7 head
    Blt(dst, x + 128, y - 8, 16, 32, s, 32, 48, Op::Or);  // kind 8/10
}

}  // namespace

std::vector<Picture> MockScenes(const std::vector<Picture>& pics, const std::vector<SpriteDef>& sprites) {
    const Picture& bullets = Find(pics, "EneShotPic");
    const Picture& chr = Find(pics, "Chr");
    std::vector<Picture> out;

    Picture play = MakePicture("scene: play", 320, 480);
    // The backdrop has to go first: Copy overwrites whatever is there, while the later AND and OR
    // work on the pixels beneath them.
    Blt(play, 0, 0, 320, 480, Find(pics, "101"), 0, 0, Op::Copy);
    const char* names[] = {"Dart", "Wasp", "Raven", "Gunship", "Saucer", "Turret", "Mine", "Beetle", "Frigate"};
    int i = 0;
    for (const char* n : names) {
        // Three to a row, with lower rows shifted right and odd entries dropped 10 pixels: i = 5
        // lands at x = 10 + 200 + 12 = 222, y = 40 + 80 + 10 = 130. The index also picks the
        // frame.
        Enemy(play, pics, sprites, n, i, 10 + (i % 3) * 100 + (i / 3) * 12, 40 + (i / 3) * 80 + (i % 2) * 10);
        ++i;
    }
    Bullets(play, bullets, 20, 90);
    Bullets(play, bullets, 150, 175);
    Bullets(play, bullets, 30, 300);
    Blt(play, 200, 300, 64, 64, Find(pics, "BomPic64"), 128, 0, Op::Or);
    Blt(play, 180, 240, 32, 32, Find(pics, "BomPic"), 64, 0, Op::Or);
    Blt(play, 40, 200, 128, 128, Find(pics, "150"), 256, 0, Op::Or);
    for (int k = 0; k < 4; ++k)
        Blt(play, 132 + (k % 2) * 40, 300 - k * 26, 16, 32, Find(pics, "MyShotPic"), 0, 0, Op::Or);
    Masked(play, 130, 380, 64, 64, chr, 0, 0, 64, 0);
    Blt(play, 60, 200, 180, 50, Find(pics, "300"), 0, 0, Op::Or);
    // The cell at (0, 144) of the message sheet holds the digit 1, completing the STAGE cut beside
    // it.
    Blt(play, 230, 200, 48, 48, Find(pics, "300"), 0, 144, Op::Or);
    out.push_back(std::move(play));

    for (const char* boss : {"Bastion", "Reaver", "Leviathan"}) {
        const SpriteDef* d = Sprite(sprites, boss);
        // A boss without a definition gets no scene; the code below reads its size through d.
        if (!d) continue;
        Picture scene = MakePicture(std::string("scene: ") + boss, 320, 480);
        if (std::string(boss) != "Leviathan") Blt(scene, 0, 0, 320, 480, Find(pics, "101"), 0, 0, Op::Copy);
        Enemy(scene, pics, sprites, boss, 0, (320 - d->width) / 2, 30);
        int ex = (320 - d->width) / 2, ey = 30, w = d->width, h = d->height;
        // The boss volleys from their fixed offsets.
        for (int off : {30, 45, 155, 170})
            if (off + 16 <= w) Masked(scene, ex + off, ey + h - 25 + 20, 16, 16, bullets, 32, 32, 48, 32);
        for (int off : {-8, -24, 10}) Blt(scene, ex + w / 2 + off, ey + h - 30 + 24, 16, 32, bullets, 32, 48, Op::Or);
        for (int off : {32, 122}) Masked(scene, ex + off, ey + h + 16, 16, 16, bullets, 32, 32, 48, 32);
        Masked(scene, 130, 400, 64, 64, chr, 0, 128, 64, 128);
        out.push_back(std::move(scene));
    }
    return out;
}

// The panel on the right shows the roll's columns 0..199 from canvas column 120; a line printed at
// pass 110 + 30 k climbs a pixel a pass from row 490, and the logo follows 200 passes after the last
// line. At pass 1100 the last lines and the logo are in view together.
Picture MockEnding(const std::vector<Picture>& pics, const std::string& staffText) {
    constexpr int kPass = 1100, kFirstLine = 110, kLineEvery = 30, kNewRow = 490, kPanelX = 120;
    constexpr int kLogoPass = kFirstLine + kLineEvery * (kRollLines - 1) + 200;
    StaffNameList names = DefaultStaffNames();
    ParseStaffNames(staffText, names);
    const StaffTextTable text = MakeStaffText(names);
    Surface roll(320, 700);
    roll.SetBackColor(kBlack);
    roll.ForeColor = kBlue;
    roll.FontBold = true;
    for (int k = 0; k < kRollLines; ++k) {
        const int top = kNewRow - (kPass - (kFirstLine + kLineEvery * k) + 1);
        const std::vector<std::string> rows = RollRows(text[static_cast<std::size_t>(k)]);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            roll.CurrentX = 40;
            roll.CurrentY = top + kRollRowSpacing * static_cast<int>(r);
            Print(roll, rows[r]);
        }
    }
    Picture scene = MakePicture("scene: ending", 320, 480);
    Blt(scene, 0, 0, 320, 480, Find(pics, "101"), 0, 0, Op::Copy);
    // Only the roll's left 200 columns and top 480 rows are taken; 120 + 200 ends exactly at the
    // picture's right edge.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 200; ++x) scene.At(kPanelX + x, y) = roll.PixelAt(x, y);
    // The same climb formula as the text rows, so the logo's top lies 200 rows below that of the
    // last line.
    const int logoTop = kNewRow - (kPass - kLogoPass + 1);
    // The logo picture is 46 rows high, so the clip in Blt drops the last four of the 50 asked
    // for.
    Blt(scene, kPanelX, logoTop, 192, 50, Find(pics, "LogoPic"), 0, 0, Op::Copy);
    return scene;
}

}  // namespace art
