// Pictures of the quit menu, the tap-to-resume screen, the social-network dialog and its icon,
// and the rating prompt's baby faces. The dialogs are painted pictures whose buttons sit where
// the dialogs' hit areas are (picture units are half pixels: a button at (8, 68, 80, 56) units
// covers pixels 16..176 x 136..248). They carry pictures instead of words, so a child who
// cannot read yet still knows which button plays on.
#include <cmath>
#include <string>
#include <vector>

#include "tools/makeassets/Generate.h"
#include "tools/makeassets/Raster.h"

namespace cc::makeassets {

namespace {

constexpr int kDialogW = 512, kDialogH = 256;

struct Box {
    float x0, y0, x1, y1;
    float cx() const { return (x0 + x1) / 2; }
    float cy() const { return (y0 + y1) / 2; }
    float h() const { return y1 - y0; }
};

// A button area in picture units (x, y, w, h) as pixels, inset a little so neighbours part.
Box unitsBox(float x, float y, float w, float h) { return {x * 2 + 4, y * 2 + 4, (x + w) * 2 - 4, (y + h) * 2 - 4}; }

Image dialogBackground() {
    Image img(kDialogW, kDialogH);
    fillRoundRect(img, 0, 0, kDialogW, kDialogH, 34, rgb(20, 60, 120, 150));
    fillRoundRect(img, 4, 3, kDialogW - 4, kDialogH - 6, 30, rgb(255, 248, 228));
    fillRoundRect(img, 10, 8, kDialogW - 10, kDialogH * 0.45f, 24, rgb(150, 215, 245));
    return img;
}

// A fat round button with a shadow and a shine, ready for its picture.
void buttonFace(Image& img, const Box& b, const Color& c) {
    fillRoundRect(img, b.x0, b.y0 + 5, b.x1, b.y1, 22, rgb(0, 0, 0, 70));
    fillRoundRect(img, b.x0, b.y0, b.x1, b.y1 - 5, 22, c);
    fillRoundRect(img, b.x0 + 8, b.y0 + 6, b.x1 - 8, b.y0 + b.h() * 0.42f, 14, rgb(255, 255, 255, 60));
}

void playTriangle(Image& img, float cx, float cy, float r, const Color& c) {
    fillPolygon(img, {{cx - r * 0.6f, cy - r}, {cx + r, cy}, {cx - r * 0.6f, cy + r}}, c);
}

// An open door with an arrow leaving through it: "leave the game".
void doorOut(Image& img, const Box& b) {
    const float s = b.h() / 100.0f, cx = b.cx() - 12 * s, cy = b.cy() - 2 * s;
    fillRoundRect(img, cx - 22 * s, cy - 34 * s, cx + 14 * s, cy + 34 * s, 4 * s, rgb(255, 255, 255));
    fillRoundRect(img, cx - 16 * s, cy - 28 * s, cx + 8 * s, cy + 34 * s, 2 * s, rgb(150, 40, 30));
    fillCircle(img, cx + 3 * s, cy + 4 * s, 3 * s, rgb(255, 220, 90));
    fillRoundRect(img, cx + 6 * s, cy - 6 * s, cx + 36 * s, cy + 6 * s, 5 * s, rgb(255, 255, 255));
    fillPolygon(img, {{cx + 32 * s, cy - 18 * s}, {cx + 52 * s, cy}, {cx + 32 * s, cy + 18 * s}}, rgb(255, 255, 255));
}

// Four coloured app tiles: "more games".
void appTiles(Image& img, const Box& b) {
    const float s = b.h() / 100.0f, t = 24 * s, gap = 6 * s;
    const Color tiles[4] = {rgb(255, 210, 60), rgb(255, 110, 140), rgb(120, 230, 120), rgb(255, 255, 255)};
    for (int i = 0; i < 4; ++i) {
        const float x = b.cx() - t - gap / 2 + static_cast<float>(i % 2) * (t + gap);
        const float y = b.cy() - t - gap / 2 - 2 * s + static_cast<float>(i / 2) * (t + gap);
        fillRoundRect(img, x, y, x + t, y + t, 6 * s, tiles[i]);
    }
}

// A friendly round face; `mood` 0 smiles, 1 laughs, 2 winks.
void babyFace(Image& img, float cx, float cy, float r, int mood, const Color& skin) {
    fillCircle(img, cx, cy + r * 0.05f, r, rgb(0, 0, 0, 50));
    fillCircle(img, cx, cy, r, skin);
    fillCircle(img, cx - r * 0.55f, cy - r * 0.1f, r * 0.2f, rgb(255, 150, 150, 120));
    fillCircle(img, cx + r * 0.55f, cy - r * 0.1f, r * 0.2f, rgb(255, 150, 150, 120));
    const Color ink = rgb(60, 40, 30);
    fillCircle(img, cx - r * 0.33f, cy - r * 0.28f, r * 0.12f, ink);
    if (mood == 2) fillRoundRect(img, cx + r * 0.18f, cy - r * 0.31f, cx + r * 0.48f, cy - r * 0.23f, r * 0.04f, ink);
    else fillCircle(img, cx + r * 0.33f, cy - r * 0.28f, r * 0.12f, ink);
    fillCircle(img, cx - r * 0.3f, cy - r * 0.33f, r * 0.04f, rgb(255, 255, 255));
    // The smile: a wide half disc, opened further when laughing.
    const float w = r * 0.45f, d = mood == 1 ? r * 0.38f : r * 0.25f;
    std::vector<Vector2> smile;
    for (int i = 0; i <= 16; ++i) {
        const float a = Mathf::PI * static_cast<float>(i) / 16.0f;
        smile.emplace_back(cx - std::cos(a) * w, cy + r * 0.15f + std::sin(a) * d);
    }
    fillPolygon(img, smile, ink);
    if (mood == 1) fillCircle(img, cx, cy + r * 0.15f + d * 0.7f, r * 0.14f, rgb(240, 110, 110));
    // A curl of hair on top.
    fillCircle(img, cx + r * 0.05f, cy - r * 0.98f, r * 0.16f, rgb(150, 90, 40));
}

Image quitMenuPicture(bool premium) {
    Image img = dialogBackground();
    babyFace(img, 256, 62, 46, 0, rgb(255, 214, 170));
    // A wave of the hand beside the face: bye-bye?
    fillCircle(img, 330, 52, 17, rgb(255, 214, 170));
    for (int f = 0; f < 4; ++f)
        fillRoundRect(img, 318 + f * 7.0f, 22, 325 + f * 7.0f, 50, 3, rgb(255, 214, 170));
    const Box quit = unitsBox(8, 68, 80, 56), more = unitsBox(88, 68, 80, 56), cancel = unitsBox(168, 68, 81, 56);
    buttonFace(img, quit, rgb(235, 80, 60));
    doorOut(img, quit);
    if (premium) {
        // No more-apps button in the premium edition: a star where it would be.
        fillPolygon(img, starPoints(more.cx(), more.cy(), 42, 18), rgb(255, 205, 60));
    } else {
        buttonFace(img, more, rgb(70, 130, 235));
        appTiles(img, more);
    }
    buttonFace(img, cancel, rgb(70, 190, 80));
    playTriangle(img, cancel.cx() + 4, cancel.cy() - 2, 32, rgb(255, 255, 255));
    return img;
}

Image resumePicture() {
    Image img = dialogBackground();
    // The pause sign above the big play button.
    fillRoundRect(img, 226, 26, 246, 94, 6, rgb(40, 90, 160));
    fillRoundRect(img, 266, 26, 286, 94, 6, rgb(40, 90, 160));
    const Box play = unitsBox(49, 56, 154, 51);
    buttonFace(img, play, rgb(70, 190, 80));
    playTriangle(img, play.cx() + 6, play.cy() - 2, 34, rgb(255, 255, 255));
    return img;
}

void letterF(Image& img, const Box& b) {
    const float s = b.h() / 100.0f, cx = b.cx() + 4 * s, cy = b.cy() - 2 * s;
    // A blocky "f": a stem, its top bar to the right, a short cross bar.
    const Color w = rgb(255, 255, 255);
    fillRoundRect(img, cx - 12 * s, cy - 36 * s, cx + 1 * s, cy + 36 * s, 3 * s, w);
    fillRoundRect(img, cx - 12 * s, cy - 36 * s, cx + 18 * s, cy - 24 * s, 4 * s, w);
    fillRoundRect(img, cx - 22 * s, cy - 8 * s, cx + 12 * s, cy + 3 * s, 2 * s, w);
}

void bird(Image& img, const Box& b) {
    const float s = b.h() / 100.0f, cx = b.cx(), cy = b.cy();
    const Color w = rgb(255, 255, 255);
    fillCircle(img, cx, cy, 22 * s, w);
    fillCircle(img, cx + 18 * s, cy - 16 * s, 12 * s, w);
    fillPolygon(img, {{cx + 28 * s, cy - 20 * s}, {cx + 40 * s, cy - 14 * s}, {cx + 28 * s, cy - 10 * s}}, rgb(255, 200, 60));
    fillPolygon(img, {{cx - 34 * s, cy - 26 * s}, {cx - 4 * s, cy - 8 * s}, {cx - 18 * s, cy + 6 * s}}, w);
    fillCircle(img, cx + 20 * s, cy - 18 * s, 3 * s, rgb(40, 110, 180));
}

void videoScreen(Image& img, const Box& b) {
    const float s = b.h() / 100.0f, cx = b.cx(), cy = b.cy() - 2 * s;
    fillRoundRect(img, cx - 34 * s, cy - 24 * s, cx + 34 * s, cy + 24 * s, 12 * s, rgb(255, 255, 255));
    playTriangle(img, cx + 3 * s, cy, 13 * s, rgb(225, 40, 40));
}

Image socialMenuPicture() {
    Image img = dialogBackground();
    const Box fb = unitsBox(8, 7, 80, 56), tw = unitsBox(88, 7, 80, 56), yt = unitsBox(8, 68, 80, 56);
    const Box more = unitsBox(88, 68, 80, 56), cancel = unitsBox(168, 68, 81, 56);
    buttonFace(img, fb, rgb(60, 90, 170));
    letterF(img, fb);
    buttonFace(img, tw, rgb(70, 170, 235));
    bird(img, tw);
    buttonFace(img, yt, rgb(225, 50, 45));
    videoScreen(img, yt);
    buttonFace(img, more, rgb(70, 130, 235));
    appTiles(img, more);
    buttonFace(img, cancel, rgb(70, 190, 80));
    playTriangle(img, cancel.cx() + 4, cancel.cy() - 2, 32, rgb(255, 255, 255));
    // A happy face in the free corner.
    babyFace(img, 418, 66, 44, 1, rgb(255, 214, 170));
    return img;
}

Image socialIcon() {
    const int S = 128;
    Image img(S, S);
    fillCircle(img, 64, 67, 60, rgb(0, 0, 0, 70));
    fillCircle(img, 64, 63, 60, rgb(255, 120, 150));
    fillCircle(img, 64, 50, 40, rgb(255, 255, 255, 50));
    // A heart in a speech bubble: "share and like".
    fillRoundRect(img, 26, 30, 102, 86, 18, rgb(255, 255, 255));
    fillPolygon(img, {{40, 82}, {34, 104}, {60, 84}}, rgb(255, 255, 255));
    fillCircle(img, 54, 52, 11, rgb(235, 50, 80));
    fillCircle(img, 74, 52, 11, rgb(235, 50, 80));
    fillPolygon(img, {{44, 56}, {84, 56}, {64, 76}}, rgb(235, 50, 80));
    return img;
}

Image characterPicture(int n) {
    const Color skins[3] = {rgb(255, 214, 170), rgb(230, 170, 120), rgb(170, 110, 70)};
    Image img(256, 256);
    fillCircle(img, 128, 128, 124, rgb(150, 215, 245));
    for (int i = 0; i < 5; ++i) {
        const float a = -Mathf::PI / 2 + static_cast<float>(i) * 2 * Mathf::PI / 5;
        fillPolygon(img, starPoints(128 + std::cos(a) * 100, 128 + std::sin(a) * 100, 18, 8), rgb(255, 205, 60));
    }
    babyFace(img, 128, 136, 74, n % 3, skins[n % 3]);
    return img;
}

}  // namespace

void writeEngagementPictures(const std::string& outDir, Report& report) {
    Writer w{outDir, report};
    w.png("ui/quit/quit_menu", quitMenuPicture(false));
    w.png("ui/quit/quit_menu_premium", quitMenuPicture(true));
    w.png("ui/quit/resume", resumePicture());
    w.png("ui/social/social_menu", socialMenuPicture());
    w.png("ui/social/social_icon", socialIcon());
    for (int i = 1; i <= 3; ++i) w.png("ui/rating/character_" + std::to_string(i), characterPicture(i - 1));
}

}  // namespace cc::makeassets
