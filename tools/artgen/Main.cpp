// artgen: draws every picture of the game from code and the text sources in content/art, and
// writes them as BMP files into the program's res/ folder.
//
//   build/toolbin/artgen --out build/bin/res        write the resource set (the build does this)
//   build/toolbin/artgen --contact-sheet sheet.png  one PNG showing every image, for review
//   build/toolbin/artgen --zoom 250 --zoom-file z.png --zoom-scale 3   one image enlarged
//   build/toolbin/artgen --icons build/icons        the desktop icons, 16.png .. 256.png
//   (--content <dir> and --staff <file> read the sources from elsewhere than the source tree's
//   content/art and content/Staff.txt)
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "Bmp.h"
#include "ContactSheet.h"
#include "Icons.h"
#include "Palette.h"
#include "Scene.h"
#include "Sheets.h"
#include "Sprites.h"
#include "core/Files.h"

namespace {

// The credits picture names the same staff as the ending's roll: the first three names of the
// staff file (programmer, graphic artist, composer), read as the game reads them.
bool ReadCredits(const std::filesystem::path& file, std::vector<std::string>& lines, std::string& error) {
    std::string why;
    auto bytes = ReadWholeFile(file, FileLimit::TextSource, &why);
    if (!bytes) {
        error = file.string() + ": cannot be read (" + why + ")";
        return false;
    }
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::vector<std::string> names;
    std::string line;
    while (names.size() < 3 && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        names.push_back(line.substr(0, 40));
    }
    if (names.size() < 3) {
        error = file.string() + ": needs the programmer's, graphic artist's and composer's names";
        return false;
    }
    lines = {"STAFF", "", "Program : " + names[0], "Graphic : " + names[1], "Music   : " + names[2]};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws the game's pictures into BMP resources"};
    std::string content = ARTGEN_CONTENT_DIR, staff = ARTGEN_STAFF_FILE, out, contact;
    app.add_option("--content", content, "folder of the art sources (sprites.txt)");
    app.add_option("--staff", staff, "the staff names file whose names the credits picture shows");
    app.add_option("--out", out, "folder to write the BMP files into");
    app.add_option("--contact-sheet", contact, "PNG file to render every image into");
    std::string zoomName, zoomFile;
    int zoomScale = 3;
    app.add_option("--zoom", zoomName, "name of one picture to write enlarged (with --zoom-file)");
    app.add_option("--zoom-file", zoomFile, "PNG file for the enlarged picture");
    app.add_option("--zoom-scale", zoomScale, "enlargement, 1..8")->check(CLI::Range(1, 8));
    std::string icons;
    app.add_option("--icons", icons, "folder to write the desktop icons into (SIZE.png)");
    CLI11_PARSE(app, argc, argv);
    if (out.empty() && contact.empty() && zoomFile.empty() && icons.empty()) {
        std::cerr << "artgen: nothing to do; give --out <folder> and/or --contact-sheet <file.png>\n";
        return 2;
    }

    std::string error;
    // The icons need only the ship's design, none of the sources below.
    if (!icons.empty() && !art::WriteIcons(icons, error)) {
        std::cerr << "artgen: " << error << "\n";
        return 1;
    }
    if (out.empty() && contact.empty() && zoomFile.empty()) return 0;

    std::vector<art::SpriteDef> sprites;
    std::vector<std::string> credits;
    if (!art::ReadSprites(std::filesystem::path(content) / "sprites.txt", sprites, error) ||
        !ReadCredits(staff, credits, error)) {
        std::cerr << "artgen: " << error << "\n";
        return 1;
    }

    for (const auto& d : sprites) {
        if (!art::HasDesign(d.name)) {
            std::cerr << "artgen: " << (std::filesystem::path(content) / "sprites.txt").string() << ":" << d.line
                      << ": no design is called " << d.name << "\n";
            return 1;
        }
    }

    std::vector<art::Picture> pictures;
    try {
        pictures.push_back(art::MakeSpace());
        pictures.push_back(art::MakeTitle());
        pictures.push_back(art::MakeCredits(credits));
        pictures.push_back(art::MakeExplosions("150", 128, 150));
        for (art::Picture& backdrop : art::MakeStageBackdrops()) pictures.push_back(std::move(backdrop));
        for (int sheet : {200, 201, 202, 203, 204, 205, 206}) pictures.push_back(art::MakeBossSheet(sheet, sprites));
        pictures.push_back(art::MakeEnemySheet(sprites));
        pictures.push_back(art::MakeMessages());
        pictures.push_back(art::MakeChr());
        pictures.push_back(art::MakeMyShotPic());
        pictures.push_back(art::MakeEneShotPic());
        pictures.push_back(art::MakeExplosions("BomPic", 32, 32));
        pictures.push_back(art::MakeExplosions("BomPic64", 64, 64));
        pictures.push_back(art::MakeLogoPic());
    } catch (const std::exception& e) {
        std::cerr << "artgen: " << e.what() << "\n";
        return 1;
    }

    // Reduced to their 8-bit palettes here, so the contact sheet shows what the game will load.
    for (auto& pic : pictures) art::ReduceToPalette(pic);

    if (!out.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
        for (const auto& pic : pictures) {
            if (!art::WriteBmp(pic, std::filesystem::path(out) / (pic.name + ".bmp"), error)) {
                std::cerr << "artgen: " << error << "\n";
                return 1;
            }
        }
    }
    std::vector<art::Picture> shown = pictures;
    if (!zoomFile.empty() || !contact.empty()) {
        for (auto& scene : art::MockScenes(pictures, sprites)) shown.push_back(std::move(scene));
        std::string why;
        const auto staffText = ReadWholeFile(staff, FileLimit::TextSource, &why);
        shown.push_back(art::MockEnding(pictures, staffText ? std::string(staffText->begin(), staffText->end()) : ""));
    }
    if (!zoomFile.empty()) {
        bool found = false;
        for (const auto& pic : shown) {
            if (pic.name != zoomName) continue;
            found = true;
            if (!art::WriteZoomed(pic, zoomScale, zoomFile, error)) {
                std::cerr << "artgen: " << error << "\n";
                return 1;
            }
        }
        if (!found) {
            std::cerr << "artgen: no picture is called " << zoomName << "\n";
            return 1;
        }
    }
    if (!contact.empty() && !art::WriteContactSheet(shown, contact, error)) {
        std::cerr << "artgen: " << error << "\n";
        return 1;
    }
    return 0;
}
