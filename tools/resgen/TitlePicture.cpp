/*
 * The title picture is painted into a 172 by 132 true-colour buffer, layer by layer from back to
 * front: banded sky with sun, clouds and birds, two hill ridges, the wall and gatehouse, the
 * banners, and the ground with the road and the general's rise. Each layer overwrites those before
 * it, so the call order in DrawTitlePicture decides what covers what. The general and the title
 * are first drawn into grayscale masks, then coloured pixel by pixel, which lets them have a rim
 * light, a drop shadow and an outline. The finished picture is doubled with nearest-neighbour
 * scaling and cropped.
 */
#include "TitlePicture.h"

#include "PixelFont.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
// Painted at half size, then doubled; the doubled width is cut to 343.
constexpr int W = 172;
// Doubled, H is exactly 264, so only the width needs the crop.
constexpr int H = 132;

// Shared by the birds and the general, so every silhouette has the same dark ink.
const QColor SilhouetteInk{34, 26, 44};

QColor Lerp(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgb(int(std::lround(a.red() + (b.red() - a.red()) * t)),
                           int(std::lround(a.green() + (b.green() - a.green()) * t)),
                           int(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
}

// Ordered-dither threshold 0..1 (4 x 4 Bayer matrix).
double Bayer(int x, int y)
{
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Adding 0.5 centres each of the 16 levels, so thresholds run from 1/32 to 31/32, never 0 or
    // 1.
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

// Colours in flat bands with dithered seams: the look of a 256-colour picture.
void BandedGradient(QImage& img, int top, int bottom, const std::function<QColor(double)>& colourAt, int band)
{
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < W; ++x) {
            // A row close to the next band's seam is pushed into that band where its threshold is
            // high. With band 6, row 5 at threshold 0.53 gives 8.2, which is band 1, but at
            // threshold 0.03 it gives 5.2, which stays in band 0.
            const double shifted = (y - top) + Bayer(x, y) * band;
            const int b = int(shifted / band);
            img.setPixel(x, y, colourAt(double(b * band) / (bottom - top)).rgb());
        }
}

QColor SkyAt(double t)
{
    // Three linear segments, from deep blue at the top through violet and pink to pale gold at the
    // horizon, t = 1.
    if (t < 0.35)
        return Lerp({44, 50, 108}, {96, 92, 166}, t / 0.35);
    if (t < 0.65)
        return Lerp({96, 92, 166}, {206, 140, 170}, (t - 0.35) / 0.30);
    return Lerp({206, 140, 170}, {255, 214, 156}, (t - 0.65) / 0.35);
}

// A ridge line: fills every column from its height down to `bottom`.
void Ridge(QImage& img, const std::function<double(int)>& heightAt, int bottom, const QColor& fill, const QColor& edge)
{
    for (int x = 0; x < W; ++x) {
        // A height above the picture starts at row 0. A height below H leaves the column
        // untouched, because the inner loop never runs, and Ground uses this to skip columns.
        const int top = std::max(0, int(std::lround(heightAt(x))));
        for (int y = top; y < bottom && y < H; ++y)
            img.setPixel(x, y, (y == top ? edge : fill).rgb());
    }
}

void Sky(QImage& img, QPainter& p)
{
    BandedGradient(img, 0, 96, SkyAt, 6);
    // A few early stars high up.
    for (const QPoint s : {QPoint{12, 6}, QPoint{40, 14}, QPoint{150, 5}, QPoint{163, 19}, QPoint{6, 28},
                           QPoint{140, 30}, QPoint{30, 40}})
        img.setPixel(s, QColor(236, 232, 255).rgb());
    // The setting sun, cut by the hills later.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 226, 170));
    // An outer glow and then a brighter, smaller disc. Hills runs afterwards and paints over the
    // sun's lower part.
    p.drawEllipse(QPoint(132, 70), 15, 15);
    p.setBrush(QColor(255, 240, 196));
    p.drawEllipse(QPoint(132, 70), 12, 12);
    // Long flat clouds.
    for (const QRect r : {QRect{100, 52, 40, 3}, QRect{112, 56, 48, 2}, QRect{14, 58, 36, 3}, QRect{24, 62, 22, 2}}) {
        p.fillRect(r, QColor(246, 196, 200));
        // The cloud's bottom row gets a darker line, inset 3 pixels at each end.
        p.fillRect(r.adjusted(3, r.height() - 1, -3, 0), QColor(214, 150, 176));
    }
    // Birds heading home.
    for (const QPoint b : {QPoint{64, 44}, QPoint{72, 40}, QPoint{78, 47}}) {
        // Two wing pixels one row above the body make a small V.
        img.setPixel(b.x() - 1, b.y() - 1, SilhouetteInk.rgb());
        img.setPixel(b.x(), b.y(), SilhouetteInk.rgb());
        img.setPixel(b.x() + 1, b.y() - 1, SilhouetteInk.rgb());
    }
}

void Hills(QImage& img)
{
    // Sums of sines at unrelated frequencies give irregular ridges: the far one swings up to 16
    // rows around row 66, the near one up to 9 around row 80. Both fill down to row 110, below the
    // wall's foot at 108.
    Ridge(img, [](int x) { return 66 + 9 * std::sin(x * 0.07) + 5 * std::sin(x * 0.19 + 1) + 2 * std::sin(x * 0.53); },
          110, {134, 112, 172}, {170, 146, 196});
    Ridge(img, [](int x) { return 80 + 5 * std::sin(x * 0.05 + 2) + 3 * std::sin(x * 0.13) + std::sin(x * 0.4); }, 110,
          {92, 92, 146}, {120, 118, 168});
}

// A pavilion roof: a trapezoid of tiles with eaves turned up at both ends.
void Roof(QPainter& p, int left, int right, int bottom, int height, int inset)
{
    const QColor tiles(74, 62, 86), ridge(116, 100, 128), eave(48, 38, 58);
    p.setPen(Qt::NoPen);
    p.setBrush(tiles);
    p.drawPolygon(QPolygon({QPoint(left, bottom), QPoint(right, bottom), QPoint(right - inset, bottom - height),
                            QPoint(left + inset, bottom - height)}));
    // Tile stripes on every other row, each widening with its distance below the top. Integer
    // division rounds each step: with inset 4 and height 6, the stripe two rows down starts 3
    // pixels in, not 4.
    for (int y = bottom - height + 2; y < bottom; y += 2)
        p.fillRect(left + inset - (y - bottom + height) * inset / height, y,
                   right - left - 2 * inset + 2 * (y - bottom + height) * inset / height, 1, ridge);
    p.fillRect(left, bottom, right - left + 1, 1, eave);
    // The upturned eaves: a 2 by 2 block just outside each end, then a 1 by 2 stub further out and
    // two rows higher.
    p.fillRect(left - 2, bottom - 2, 2, 2, eave);
    p.fillRect(right + 1, bottom - 2, 2, 2, eave);
    p.fillRect(left - 3, bottom - 4, 1, 2, eave);
    p.fillRect(right + 3, bottom - 4, 1, 2, eave);
    // A ridge line one row above the top, one pixel wider on each side.
    p.fillRect(left + inset - 1, bottom - height - 1, right - left - 2 * inset + 3, 1, eave);
}

void Fortress(QImage& img, QPainter& p)
{
    const QColor stone(172, 150, 136), mortar(136, 114, 106), shade(120, 98, 96), lit(204, 182, 160);
    // The wall across the valley, with crenellations.
    p.fillRect(0, 90, W, 18, stone);
    for (int y = 93; y < 108; y += 4)
        p.fillRect(0, y, W, 1, mortar);
    // Vertical joints 8 apart, shifted by 4 on alternate courses, so the bricks overlap like a
    // running bond.
    for (int y = 90; y < 108; y += 4)
        for (int x = (y / 4) % 2 ? 0 : 4; x < W; x += 8)
            p.fillRect(x, y, 1, 3, mortar);
    // Merlons 4 wide every 7 columns leave 3-pixel gaps, on rows 86 to 89 above the wall.
    for (int x = 1; x < W; x += 7) {
        p.fillRect(x, 86, 4, 4, stone);
        p.fillRect(x, 86, 4, 1, lit);
    }
    p.fillRect(0, 89, W, 1, shade);

    // A watchtower at the corner.
    const int tx = 16;
    p.fillRect(tx - 8, 80, 17, 28, stone);
    p.fillRect(tx - 8, 80, 17, 1, lit);
    p.fillRect(tx - 6, 72, 13, 8, QColor(184, 58, 44));
    p.fillRect(tx - 4, 74, 9, 4, QColor(232, 212, 172));
    p.fillRect(tx, 74, 1, 4, QColor(184, 58, 44));
    Roof(p, tx - 9, tx + 9, 72, 6, 4);

    // The gatehouse: a tall block with an arched gate and a two-storey pavilion.
    const int gx = 86;
    p.fillRect(gx - 26, 74, 53, 34, stone);
    p.fillRect(gx - 26, 74, 53, 2, lit);
    for (int y = 78; y < 108; y += 4)
        p.fillRect(gx - 26, y, 53, 1, mortar);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(36, 26, 40));
    // The arch is the top half of a circle of radius 9, joined by the rectangle below it down to
    // the wall's foot.
    p.drawEllipse(QPoint(gx, 92), 9, 9);
    p.fillRect(gx - 9, 92, 19, 16, QColor(36, 26, 40));
    p.fillRect(gx - 9, 93, 4, 15, QColor(122, 44, 34));
    p.fillRect(gx + 6, 93, 4, 15, QColor(122, 44, 34));
    for (int y = 96; y < 108; y += 4) {
        // Gold studs every 4 rows on both door leaves.
        img.setPixel(gx - 7, y, QColor(230, 190, 90).rgb());
        img.setPixel(gx + 8, y, QColor(230, 190, 90).rgb());
    }
    // A name board over the gate.
    p.fillRect(gx - 6, 78, 13, 5, QColor(40, 44, 80));
    p.fillRect(gx - 5, 79, 11, 3, QColor(230, 190, 90));
    p.fillRect(gx - 3, 80, 2, 1, QColor(40, 44, 80));
    p.fillRect(gx + 2, 80, 2, 1, QColor(40, 44, 80));

    // Lower storey.
    const QColor pillar(188, 56, 42), wall(234, 214, 176), window(70, 52, 60);
    p.fillRect(gx - 20, 62, 41, 12, wall);
    // Pillars at offsets -20, -12, -4, 4, 12 and 20, with the four windows below set between them.
    for (int x = gx - 20; x <= gx + 20; x += 8)
        p.fillRect(x, 62, 2, 12, pillar);
    for (int x = gx - 16; x < gx + 16; x += 8)
        p.fillRect(x, 65, 3, 5, window);
    p.fillRect(gx - 22, 72, 45, 2, QColor(96, 70, 70));
    // The roof is drawn after the storey, so its eaves overlap the pillar tops.
    Roof(p, gx - 27, gx + 27, 62, 8, 7);
    // Upper storey.
    p.fillRect(gx - 11, 46, 23, 8, wall);
    for (int x = gx - 11; x <= gx + 11; x += 7)
        p.fillRect(x, 46, 2, 8, pillar);
    p.fillRect(gx - 5, 48, 3, 4, window);
    p.fillRect(gx + 3, 48, 3, 4, window);
    Roof(p, gx - 17, gx + 17, 46, 7, 6);
    p.fillRect(gx - 12, 38, 25, 1, QColor(48, 38, 58));
    p.fillRect(gx - 13, 36, 2, 2, QColor(230, 190, 90));
    p.fillRect(gx + 12, 36, 2, 2, QColor(230, 190, 90));
}

void Banner(QImage& img, QPainter& p, int poleX, int top, const QColor& cloth, const QColor& edge, int phase)
{
    const QColor pole(92, 60, 40), emblem(250, 220, 110);
    // The pole reaches down to row 90, the top of the wall.
    p.fillRect(poleX, top, 1, 90 - top, pole);
    p.fillRect(poleX, top - 2, 1, 2, QColor(230, 190, 90));
    p.fillRect(poleX, top, 8, 1, pole);
    // The cloth ripples in the wind: each column hangs a little lower or higher.
    for (int c = 1; c <= 7; ++c) {
        // The sway is -1, 0 or 1 rows. With different phases the banners do not ripple in step:
        // column 1 at phase 0 gives sin(0.9), about 0.78, which rounds to 1.
        const int sway = int(std::lround(std::sin((c + phase) * 0.9)));
        const int y0 = top + 1 + sway;
        const int length = 15;
        for (int y = y0; y < y0 + length; ++y)
            img.setPixel(poleX + c, y, (c == 7 || y == y0 ? edge : cloth).rgb());
        // A serrated lower edge.
        if (c % 2 == 1)
            img.setPixel(poleX + c, y0 + length, edge.rgb());
    }
    p.fillRect(poleX + 3, top + 6, 2, 3, emblem);
}

void Banners(QImage& img, QPainter& p)
{
    const QColor red(204, 40, 40), redEdge(250, 200, 80), gold(236, 190, 50), goldEdge(176, 50, 40);
    // Three banners on each side of the gatehouse, which spans columns 60 to 112.
    Banner(img, p, 30, 66, red, redEdge, 0);
    Banner(img, p, 46, 68, gold, goldEdge, 2);
    Banner(img, p, 58, 58, red, redEdge, 4);
    Banner(img, p, 108, 58, red, redEdge, 1);
    Banner(img, p, 124, 68, gold, goldEdge, 3);
    Banner(img, p, 140, 66, red, redEdge, 5);
}

void Ground(QImage& img, QPainter& p)
{
    BandedGradient(
        img, 108, H,
        [](double t) {
            return Lerp({112, 156, 80}, {60, 110, 58}, t);
        },
        5);
    // The road out of the gate, widening towards the viewer.
    const QColor road(206, 180, 132), rut(176, 148, 106);
    for (int y = 108; y < H; ++y) {
        // t runs from 0 at row 108 to 23/24 at the bottom row. The road's half width grows from 9
        // to about 37, and its centre drifts up to 10 columns left.
        const double t = double(y - 108) / (H - 108);
        const int half = int(9 + t * 30);
        const int centre = 86 - int(t * 10);
        p.fillRect(centre - half, y, 2 * half + 1, 1, road);
        // Ruts on every third row, a third of the half width from the centre on each side.
        if (y % 3 == 0) {
            img.setPixel(centre - half / 3, y, rut.rgb());
            img.setPixel(centre + half / 3, y, rut.rgb());
        }
    }
    // Tufts of grass.
    for (int i = 0; i < 40; ++i) {
        // Multiplying the index by 37 and 53, modulo the ranges, scatters the tufts in a fixed
        // pattern over rows 112 to 129. Tufts within 30 columns of column 80 are skipped, which
        // keeps them off the road.
        const int x = (i * 37 + 11) % W;
        const int y = 112 + (i * 53) % (H - 114);
        if (std::abs(x - 80) < 30)
            continue;
        img.setPixel(x, y, QColor(150, 196, 100).rgb());
        img.setPixel(x + 1, y - 1, QColor(150, 196, 100).rgb());
        img.setPixel(x + 2, y, QColor(150, 196, 100).rgb());
    }
    // The rise the general stands on.
    Ridge(img, [](int x) { return x < 108 ? 1000.0 : 112 + 0.006 * (x - 152) * (x - 152); }, H, {52, 92, 56},
          {92, 140, 76});
}

// The general on the rise: helmet with plume, a cape in the wind, a glaive.
// Drawn as a mask first, so that the sun can light its left edges.
void General(QImage& img)
{
    QImage mask(W, H, QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter m(&mask);
    m.setRenderHint(QPainter::Antialiasing, false);
    m.setPen(Qt::NoPen);
    m.setBrush(Qt::white);
    // The origin is at the general's feet on the rise. Negative y goes up, and the 1.3 scale
    // enlarges the figure drawn in these units.
    m.translate(150, 113);
    m.scale(1.3, 1.3);
    m.fillRect(-3, -12, 2, 12, Qt::white);   // legs
    m.fillRect(1, -12, 2, 12, Qt::white);
    m.fillRect(-4, -1, 3, 1, Qt::white);   // boots
    m.fillRect(1, -1, 3, 1, Qt::white);
    m.drawPolygon(QPolygon({QPoint(-5, -12), QPoint(5, -12), QPoint(4, -24), QPoint(-4, -24)}));
    m.fillRect(-6, -25, 13, 3, Qt::white);   // shoulders
    // The cape trails to the left, blown back like the plume.
    m.drawPolygon(QPolygon({QPoint(-5, -25), QPoint(-18, -7), QPoint(-13, -4), QPoint(-9, -9), QPoint(-5, -14)}));
    m.drawEllipse(QPoint(0, -28), 3, 3);    // head
    m.drawEllipse(QPoint(0, -30), 3, 2);    // helmet
    m.fillRect(-4, -29, 9, 2, Qt::white);   // brim
    m.fillRect(0, -35, 1, 4, Qt::white);    // plume, blown back
    m.fillRect(-4, -36, 5, 2, Qt::white);
    m.fillRect(5, -22, 3, 2, Qt::white);    // arm to the glaive
    m.fillRect(7, -44, 1, 46, Qt::white);   // glaive
    m.drawPolygon(QPolygon({QPoint(8, -44), QPoint(13, -47), QPoint(12, -39), QPoint(8, -37)}));
    m.end();

    const QColor rim(255, 196, 128);
    // A mask pixel whose left neighbour is empty is the left edge of its run and gets the rim
    // colour, the side facing the sun. Starting at column 1 keeps px - 1 inside the mask.
    for (int y = 0; y < H; ++y)
        for (int px = 1; px < W; ++px)
            if (qGray(mask.pixel(px, y)) != 0)
                img.setPixel(px, y, (qGray(mask.pixel(px - 1, y)) == 0 ? rim : SilhouetteInk).rgb());
}

void Title(QImage& img)
{
    const QString name = QStringLiteral("Velmora");
    const int scale = 3, spacing = 3;
    const int width = PixelTextWidth(name, scale, spacing);
    // 123 pixels of text centre at column 24.
    const int left = (W - width) / 2, top = 9;
    QImage mask(W, H, QImage::Format_Grayscale8);
    mask.fill(0);
    DrawPixelText(mask, left, top, name, scale, spacing);
    // Outside the mask, ink is false, so the neighbour tests at the picture's edges need no
    // special case.
    auto ink = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H && qGray(mask.pixel(x, y)) != 0; };

    const QColor shadow(30, 20, 44), outline(84, 40, 24);
    // A drop shadow two pixels down and right. It is painted before the outline pass, so outline
    // pixels replace it where they coincide.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!ink(x, y) && ink(x - 2, y - 2))
                img.setPixel(x, y, shadow.rgb());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (ink(x, y)) {
                // Over the 21-pixel letter height, rows 0 to 6 are pale, rows 7 to 13 gold and
                // rows 14 to 20 amber.
                const double t = double(y - top) / (7 * scale);
                const QColor fill = t < 0.3    ? QColor(255, 242, 160)
                                    : t < 0.65 ? QColor(248, 204, 72)
                                               : QColor(222, 146, 44);
                img.setPixel(x, y, fill.rgb());
            } else if (ink(x - 1, y) || ink(x + 1, y) || ink(x, y - 1) || ink(x, y + 1) || ink(x - 1, y - 1)
                       || ink(x + 1, y + 1) || ink(x - 1, y + 1) || ink(x + 1, y - 1)) {
                img.setPixel(x, y, outline.rgb());
            }
        }
}
}   // namespace

QImage DrawTitlePicture()
{
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        Sky(img, p);
        Hills(img);
        Fortress(img, p);
        Banners(img, p);
        Ground(img, p);
    }
    General(img);
    Title(img);
    // Fast transformation turns each pixel into a 2 by 2 block with no smoothing. The doubled
    // width of 344 is cut to 343.
    return img.scaled(W * 2, H * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation).copy(0, 0, 343, 264);
}
