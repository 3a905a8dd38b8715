// lines-mock-board <out.png> <res dir> [--scale 2] [--level-up]
// A game screen as the HUD lays it out on the 1024 x 768 world (origin at the centre, y
// down): the board full of pieces with next pieces, specials, countdown badges, a stone,
// a path of arrows and the selection ring; the side panel with its texts, the meter, the
// ropes and buttons, the webs, the spider, the tree and the combo sign.
#include <cairo.h>

#include <cstdio>
#include <memory>
#include <string>

#include "art/ImageFile.h"
#include "preview/SheetFrames.h"

namespace {

const char* const kColours[] = {"white", "cyan", "green", "red", "blue", "purple", "orange"};
constexpr double kCell = 66.5, kLeft = -145, kTop = -266;

struct Screen {
    cairo_t* cr;
    const preview::LoadedAtlas& game;

    void sprite(const std::string& name, double x, double y, double sx = 1, double sy = 1,
                double degrees = 0) {
        const kit::AtlasFrame* f = game.find(name);
        if (!f) {
            std::fprintf(stderr, "lines-mock-board: no frame %s\n", name.c_str());
            return;
        }
        preview::drawFrame(cr, game, *f, x, y, sx, sy, degrees);
    }

    // A piece tinted grey as a stone is: its colour halved.
    void stone(const std::string& name, double x, double y) {
        cairo_push_group(cr);
        sprite(name, x, y, 0.72, 0.72);
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_paint(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }

    void label(const std::string& s, double x, double y, double size, double r, double g, double b) {
        cairo_select_font_face(cr, "Comfortaa", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        cairo_move_to(cr, x - e.x_bearing - e.width / 2, y - e.y_bearing - e.height / 2);
        cairo_text_path(cr, s.c_str());
        cairo_set_source_rgba(cr, 0.25, 0.13, 0.04, 0.9);
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_fill(cr);
    }
};

double squareX(int col) { return kLeft + col * kCell; }
double squareY(int row) { return kTop + row * kCell; }

void background(cairo_t* cr, const std::string& resDir, int scale) {
    std::string path = resDir + "/images/game/bg/bg-1" + (scale == 1 ? "@2x" : "@4x") + ".jpg";
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> bg(art::readImage(path),
                                                                          cairo_surface_destroy);
    if (bg) {
        cairo_save(cr);
        cairo_translate(cr, -512, -384);
        cairo_scale(cr, 1024.0 / cairo_image_surface_get_width(bg.get()),
                    768.0 / cairo_image_surface_get_height(bg.get()));
        cairo_set_source_surface(cr, bg.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        return;
    }
    // No background yet: a forest light.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -384, 0, 384);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.78, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.3, 0.55, 0.32);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.18, 0.36, 0.2);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: lines-mock-board <out.png> <res dir> [--scale 2] [--level-up]\n");
        return 2;
    }
    int scale = 1;
    bool levelUp = false;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--scale" && i + 1 < argc) scale = std::atoi(argv[++i]);
        if (std::string(argv[i]) == "--level-up") levelUp = true;
    }
    std::string error;
    auto game = preview::loadAtlas(argv[2], "images/game/game-assets", scale, error);
    if (!game) {
        std::fprintf(stderr, "lines-mock-board: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        art::newSurface(1024 * scale, 768 * scale), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> owner(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = owner.get();
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, 512, 384);
    background(cr, argv[2], scale);
    Screen s{cr, *game};

    // Decorations first, then the board and the panel.
    s.sprite("spider -02.png", -422, -294);
    s.sprite("spider -03.png", 437, -309);
    s.sprite("spider -04.png", -220, 330);
    s.sprite("spider -05.png", 300, -344);
    s.sprite("tree.png", 512 - 80, 384 - 220);
    s.sprite("board.png", 120, 0);
    s.sprite("menu.png", -370, 140);
    s.sprite("spider.png", 476, -140);

    // The board: every square filled but a corridor for the path, and a few next pieces.
    const char* layout[9] = {
        "163425716", "2b7..1342", "54.1.6273", "3..m.2G14", "6.L.47W21", "12.B.5634", "7...s6143",
        "41.5M23P7", "2653741O2",
    };
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            char c = layout[row][col];
            double x = squareX(col), y = squareY(row);
            if (c >= '1' && c <= '7')
                s.sprite(std::string("monster-") + kColours[c - '1'] + "-1.png", x, y, 0.72, 0.72);
            if (c == 'm') s.sprite("Multi-color.png", x, y, 0.72, 0.72);
            if (c == 'b') s.sprite("Bomb.png", x, y, 0.72, 0.72);
            if (c == 'L') s.sprite("LARGER-BOMB.png", x, y, 0.72, 0.72);
            if (c == 'B') s.sprite("blend-blue.png", x, y, 0.72, 0.72);
            if (c == 'M') s.sprite("blend-cayon.png", x, y, 0.72, 0.72);
            if (c == 'G') s.sprite("blend-green.png", x, y, 0.72, 0.72);
            if (c == 'W') s.sprite("blend-white.png", x, y, 0.72, 0.72);
            if (c == 'P') s.sprite("blend-purple.png", x, y, 0.72, 0.72);
            if (c == 'O') s.sprite("blend-orange.png", x, y, 0.72, 0.72);
            if (c == 's') s.stone("monster-red-1.png", x, y);
        }
    }
    // Countdown badges: a piece at 7 and the stone at 0.
    s.sprite("number-7.png", squareX(6) + 22, squareY(2) - 25);
    s.sprite("number-0.png", squareX(4) + 22, squareY(6) - 25);
    // Next pieces, small on free squares.
    s.sprite("monster-purple-1.png", squareX(3), squareY(1), 0.3, 0.3);
    s.sprite("monster-orange-1.png", squareX(2), squareY(2), 0.3, 0.3);
    s.sprite("blend-red.png", squareX(1), squareY(4), 0.3, 0.3);
    // The white piece on (1, 5) is selected and dragged towards (3, 4): left one square, then down.
    s.sprite("effect-swipe.png", squareX(5), squareY(1));
    s.sprite("arrow-3.png", squareX(4), squareY(3));
    s.sprite("arrow-1.png", squareX(4), squareY(2), 1, 1, 180);   // straight, towards the target below
    s.sprite("arrow-2.png", squareX(4), squareY(1), -1, 1, 180);  // in from the right, out downwards

    // The panel's texts and plates, as the 4:3 layout places them.
    s.label("Arcade", -377, -105, 26, 1, 0.92, 0.6);
    s.label("Level: 3", -365, -44, 26, 1, 1, 1);
    s.sprite("star-bar.png", -345, 142);
    s.label("12450", -345, 140, 26, 1, 1, 1);
    s.sprite("star-bar.png", -350, 208);
    s.label("550", -350, 204, 26, 1, 1, 1);
    s.sprite("progress-bar.png", -349, 273, 0.95, 0.95);
    cairo_save(cr);
    cairo_rectangle(cr, -349 - 218 * 0.95 / 2, 250, 218 * 0.95 * 0.6, 50);
    cairo_clip(cr);
    s.sprite("progress.png", -349, 273, 0.95, 0.95);
    cairo_restore(cr);

    // Buttons under their ropes.
    s.sprite("rope.png", -350, -300, 1, 1.5);
    s.sprite("rope.png", -410, -350, 1, 1.5);
    s.sprite("rope.png", -465, -290, 1, 1.5);
    s.sprite("undo-button.png", -350, -230);
    s.sprite("help-button-pressed.png", -410, -280);
    s.sprite("pause-button.png", -465, -220);

    s.sprite("combo-bar.png", -250, -270);
    s.label("3x", -250, -180, 26, 1, 1, 1);

    if (levelUp) {
        // The level-up moment before it fades: the panel at 1.6 with its gold text.
        s.sprite("level-up-panel.png", 120, 0, 1.6, 1.6);
        s.label("Level Up!", 120, 0, 60, 1, 0.8, 0.2);
    }

    if (!art::writeImage(surface.get(), argv[1], error)) {
        std::fprintf(stderr, "lines-mock-board: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
