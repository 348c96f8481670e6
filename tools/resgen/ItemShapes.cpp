/*
 * Draws each item icon from filled polygons, ellipses, rectangles, lines and stroked paths on a
 * CIconCanvas, with coordinates laid out on a grid of about 32 units. Each function paints its
 * parts back to front, taking base, light and dark shades from SMaterial arguments or the shared
 * Mat palette, and leaves out fine detail when IsSmall reports the small size. Weapons that lie
 * along a line first set the canvas axis with SetAxis. After that, AxisBand, AxisDot and AxisPoly
 * take positions as an along-the-axis distance and a sideways offset. Every function that uses
 * these axis calls sets the axis itself first, so the functions can be called in any order.
 */
#include "ItemShapes.h"

#include <cmath>
#include <numbers>

namespace Shape {
namespace {
// Only Bow uses this colour, for its string. Ink is the near-black used for the horse's eye and
// for writing marks on the book, the bamboo slips and the seal.
const QColor StringColour{236, 230, 206};
const QColor Ink{36, 28, 30};

// Blades, shafts and long weapons lie on this diagonal, grip at the bottom left.
const QPointF DiagonalLow{3, 29};
// The two ends sit at the same distance from each corner, so the shaft runs corner to corner with
// equal margins.
const QPointF DiagonalHigh{29, 3};

// Returns the point at the given distance and angle from centre. Zero degrees points right and
// angles turn anticlockwise on screen; for example, centre (16,16), radius 5 and 90 degrees gives
// (16,11).
QPointF Polar(QPointF centre, qreal radius, qreal degrees)
{
    const qreal a = degrees * std::numbers::pi / 180.0;
    // Qt's y axis grows downward, so the sine is subtracted to keep positive angles pointing up.
    return {centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a)};
}

// A shaft along the long diagonal, centred on the icon; returns where it starts.
qreal CentredShaft(CIconCanvas& c, qreal length)
{
    // The leftover axis length is split equally between the two ends. With axis length A, a
    // 36-long shaft runs from (A-36)/2 to (A+36)/2, which is why callers add length to the return
    // value to find the tip.
    c.SetAxis(DiagonalLow, DiagonalHigh);
    return (c.AxisLength() - length) / 2;
}
}   // namespace

// The pommel, grip and guard positions are fixed distances from s.hilt, and the blade runs from 10
// to s.length. A longer blade therefore never moves the hilt parts.
void Sword(CIconCanvas& c, const SSword& s)
{
    c.SetAxis(s.hilt, s.tip);
    const qreal L = s.length;
    const qreal hw = s.halfWidth;
    // The point is twice as long as the blade's half width, so wider blades get longer, blunter
    // points.
    const qreal tipLength = hw * 2;
    c.AxisBand(1.5, 8, 1.5, s.grip.base);
    // The two dark grip wraps sit inside the 1.5–8 grip band. They only show at the large size.
    if (!c.IsSmall()) {
        c.AxisBand(3, 4, 1.5, s.grip.dark);
        c.AxisBand(5.5, 6.5, 1.5, s.grip.dark);
    }
    c.AxisDot(1.5, 0, 2, s.guard.base);
    c.AxisBand(8, 10, 5, s.guard.base);
    // The light patch covers one end of the guard band (8–10) on the negative side, which matches
    // the side the blade highlight uses.
    c.AxisPoly({{8, -5}, {10, -5}, {10, -3}, {8, -3}}, s.guard.light);
    c.AxisPoly({{10, -hw}, {L - tipLength, -hw}, {L, 0}, {L - tipLength, hw}, {10, hw}}, s.blade.base);
    // The light shade covers only the negative half of the blade down to the centre line, so the
    // blade reads as ridged.
    c.AxisPoly({{10, -hw}, {L - tipLength, -hw}, {L, 0}, {10, 0}}, s.blade.light);
    // The dark strip covers the outer half of the positive side, from hw*0.5 out to hw, and meets
    // the point at L.
    if (!c.IsSmall())
        c.AxisPoly({{10, hw * 0.5}, {L - tipLength, hw * 0.5}, {L, 0}, {L - tipLength, hw}, {10, hw}}, s.blade.dark);
}

// Spaces count dots evenly along the blade centre line, between 13 and just short of where the
// point starts. It must use the same SSword as the Sword call so the dots land on that blade.
void SwordStars(CIconCanvas& c, const SSword& s, int count, const QColor& colour)
{
    c.SetAxis(s.hilt, s.tip);
    const qreal first = 13;
    const qreal last = s.length - s.halfWidth * 2 - 1;
    // At the small size roughly half the dots are drawn, rounded up: a count of 5 shows 3, and a
    // count of 1 still shows 1. A count of 0 or less draws nothing.
    const int shown = c.IsSmall() ? (count + 1) / 2 : count;
    for (int i = 0; i < shown; ++i) {
        // A single dot sits at 'first', which also avoids dividing by zero. For example, length
        // 30, halfWidth 2 and 3 dots gives last = 25 and positions 13, 19 and 25.
        const qreal along = shown == 1 ? first : first + (last - first) * i / (shown - 1);
        c.AxisDot(along, 0, c.IsSmall() ? 0.9 : 0.8, colour);
    }
}

// Uses its own fixed axis and a blade length of 33. The back edge is nearly straight, and the edge
// side bulges out by breadth, which gives the sabre its curve.
void Sabre(CIconCanvas& c, const SMaterial& blade, const SMaterial& guard, qreal breadth, bool ringPommel)
{
    c.SetAxis({4, 28}, {28, 4});
    const qreal L = 33;
    // The ring is built as a path and stroked, not filled, so the ring stays open at its centre.
    // It is stroked thicker at the small size so it does not vanish.
    if (ringPommel) {
        QPainterPath ring;
        ring.addEllipse(c.At(0.5, 0), 2.2, 2.2);
        c.StrokePath(ring, c.IsSmall() ? 1.6 : 1.3, guard.base);
    }
    c.AxisBand(2.5, 9, 1.5, Mat::Wood.dark);
    c.AxisBand(9, 11, 4, guard.base);
    // The edge side peaks at breadth at L-9 and narrows to breadth*0.8 on each side of that point.
    // The back edge drifts from -1.5 to -2.5 toward the tip.
    c.AxisPoly({{11, -1.5}, {L - 1, -2.5}, {L - 4, breadth * 0.8}, {L - 9, breadth}, {18, breadth * 0.8}, {11, 1.8}},
               blade.base);
    c.AxisPoly({{11, -1.5}, {L - 1, -2.5}, {L - 5, -0.3}, {11, 0}}, blade.light);
    if (!c.IsSmall())
        c.AxisPoly({{L - 4, breadth * 0.8},
                    {L - 9, breadth},
                    {18, breadth * 0.8},
                    {18, breadth * 0.8 - 1},
                    {L - 9, breadth - 1},
                    {L - 4.5, breadth * 0.8 - 1}},
                   blade.dark);
}

// The shaft is centred on the long diagonal. The head takes the last 9 units, from h0 = L-9 to the
// tip at L, and headHalfWidth sets its widest point.
void Spear(CIconCanvas& c, const SMaterial& shaft, const SMaterial& head, qreal length, qreal headHalfWidth,
           const QColor& tassel)
{
    const qreal a0 = CentredShaft(c, length);
    const qreal L = a0 + length;
    const qreal h0 = L - 9;
    const qreal hh = headHalfWidth;
    // The light core band is thinner than the shaft band, so it reads as a highlight down the
    // middle.
    c.AxisBand(a0, h0, 1.2, shaft.base);
    if (!c.IsSmall())
        c.AxisBand(a0, h0, 0.5, shaft.light);
    // This dark band is the butt cap at the start of the shaft.
    c.AxisBand(a0, a0 + 2, 1.6, head.dark);
    // The tassel is drawn before the collar and the head, so its narrow end at h0-1.5 is hidden
    // under them.
    c.AxisPoly({{h0 - 1.5, -1.5}, {h0 - 5, -3.5}, {h0 - 6.5, 0}, {h0 - 5, 3.5}, {h0 - 1.5, 1.5}}, tassel);
    c.AxisBand(h0 - 1.5, h0 + 0.5, 1.8, head.dark);
    c.AxisPoly({{h0, -1.2}, {h0 + 2, -hh}, {L - 3, -hh * 0.8}, {L, 0}, {L - 3, hh * 0.8}, {h0 + 2, hh}, {h0, 1.2}},
               head.base);
    c.AxisPoly({{h0, -1.2}, {h0 + 2, -hh}, {L - 3, -hh * 0.8}, {L, 0}, {h0, 0}}, head.light);
}

// Takes a fixed 36-long shaft. The blade fills the last 12 units, and the accent band at the start
// is the butt cap.
void Glaive(CIconCanvas& c, const SMaterial& shaft, const SMaterial& blade, const SMaterial& accent)
{
    const qreal L = CentredShaft(c, 36) + 36;
    c.AxisBand(L - 36, L - 12, 1.3, shaft.base);
    c.AxisBand(L - 36, L - 34, 1.7, accent.dark);
    // This dark notch is drawn before the blade, so only the part sticking out past the blade
    // outline shows as a back spike.
    c.AxisPoly({{L - 9, -1.5}, {L - 8, -4.5}, {L - 6, -1.5}}, blade.dark);
    c.AxisPoly(
        {{L - 12, -1.5}, {L - 2, -2}, {L, -3.5}, {L - 1, 1}, {L - 3, 4.5}, {L - 7, 6.5}, {L - 11, 5.5}, {L - 12, 2}},
        blade.base);
    c.AxisPoly({{L - 12, -1.5}, {L - 2, -2}, {L, -3.5}, {L - 1.5, 0.5}, {L - 11, 0.5}}, blade.light);
    // The accent collar straddles the line where shaft and blade meet at L-12 and hides that join.
    c.AxisPoly({{L - 14, -2.5}, {L - 11, -2.5}, {L - 10, 3}, {L - 12, 4.5}, {L - 14, 2.5}}, accent.base);
    if (!c.IsSmall())
        c.AxisDot(L - 12, 0.5, 0.8, Mat::Gold.light);
}

// Like Spear, but the shaft is fixed at 36 with a 12-unit head, and the collar is always gold.
void SnakeSpear(CIconCanvas& c, const SMaterial& shaft, const SMaterial& head, const QColor& tassel)
{
    const qreal L = CentredShaft(c, 36) + 36;
    const qreal h0 = L - 12;
    c.AxisBand(L - 36, h0, 1.2, shaft.base);
    c.AxisBand(L - 36, L - 34, 1.6, head.dark);
    c.AxisPoly({{h0 - 1.5, -1.5}, {h0 - 5, -3.5}, {h0 - 6.5, 0}, {h0 - 5, 3.5}, {h0 - 1.5, 1.5}}, tassel);
    c.AxisBand(h0 - 1.5, h0 + 0.5, 1.9, Mat::Gold.base);
    // The blade winds like a snake: its two edges wave out of step.
    c.AxisPoly({{h0, -1.2},
                {h0 + 2, -3},
                {h0 + 4, -0.8},
                {h0 + 6, -3},
                {h0 + 8, -0.8},
                {h0 + 10, -2.2},
                {L, 0},
                {h0 + 9, 2.6},
                {h0 + 7, 0.8},
                {h0 + 5, 3},
                {h0 + 3, 0.8},
                {h0 + 1, 3},
                {h0, 1.2}},
               head.base);
    // The highlight reuses the top wave points and closes along the centre line, so only the
    // negative side is lit.
    c.AxisPoly(
        {{h0, -1.2}, {h0 + 2, -3}, {h0 + 4, -0.8}, {h0 + 6, -3}, {h0 + 8, -0.8}, {h0 + 10, -2.2}, {L, 0}, {h0, 0}},
        head.light);
}

// A shaft fixed at 36 with an 11-unit head carrying two mirrored crescent side blades, a red
// tassel and a spike.
void Halberd(CIconCanvas& c, const SMaterial& shaft, const SMaterial& head, const SMaterial& accent)
{
    const qreal L = CentredShaft(c, 36) + 36;
    const qreal h0 = L - 11;
    c.AxisBand(L - 36, h0, 1.2, shaft.base);
    c.AxisBand(L - 36, L - 34, 1.6, accent.dark);
    c.AxisPoly({{h0 - 1, -1.5}, {h0 - 4.5, -3.5}, {h0 - 6, 0}, {h0 - 4.5, 3.5}, {h0 - 1, 1.5}}, Mat::Red.base);
    // The same crescent outline is drawn once for each side with its offsets multiplied by -1 or
    // 1. The negative side gets the light shade.
    for (qreal side : {-1.0, 1.0})
        c.AxisPoly({{h0 + 1, side * 1},
                    {h0 + 0.5, side * 4},
                    {h0 + 2.5, side * 6.8},
                    {h0 + 6, side * 7.2},
                    {h0 + 4.5, side * 5},
                    {h0 + 3.5, side * 2.5},
                    {h0 + 4, side * 1}},
                   side < 0 ? head.light : head.base);
    // The collar is drawn after the crescents so it covers their roots near the shaft.
    c.AxisBand(h0 - 1, h0 + 1.5, 2, accent.base);
    // The spike is drawn last so it lies over the collar.
    c.AxisPoly({{h0 + 1.5, -1.5}, {L - 3, -1.8}, {L, 0}, {L - 3, 1.8}, {h0 + 1.5, 1.5}}, head.base);
    c.AxisPoly({{h0 + 1.5, -1.5}, {L - 3, -1.8}, {L, 0}, {h0 + 1.5, 0}}, head.light);
}

// The string is vertical at x = 23, and the limbs bow to the left. reach sets half the bow's
// height and also how far the limbs bend. tips may be null, which skips the tip caps.
void Bow(CIconCanvas& c, const SMaterial& limb, const SMaterial& grip, qreal reach, qreal limbWidth, const QColor* tips)
{
    const qreal stringX = 23;
    const QPointF top(stringX, 16 - reach);
    const QPointF bottom(stringX, 16 + reach);
    // The curve's leftmost point, where the grip sits.
    const qreal apex = stringX - reach * 0.85;
    QPainterPath path(top);
    // A quadratic curve's midpoint is (start + 2*control + end)/4. Placing the control x at 2*apex
    // - stringX makes the curve pass through apex at y = 16. For example, reach 12 gives apex 12.8
    // and control x 2.6, and the midpoint works out to (23 + 5.2 + 23)/4 = 12.8.
    path.quadTo(QPointF(2 * apex - stringX, 16), bottom);

    // An arrow on the string makes the bow read at a glance.
    c.Line({apex - 4, 16}, {stringX + 1, 16}, 1.2, Mat::Wood.light);
    // The arrowhead sits just left of the grip, and the fletching sits just right of the string.
    c.Poly({{apex - 7, 16}, {apex - 3.5, 13.5}, {apex - 3.5, 18.5}}, Mat::Iron.base);
    c.Poly({{stringX + 1, 16}, {stringX + 4, 13.5}, {stringX + 5, 13.5}, {stringX + 5, 18.5}, {stringX + 4, 18.5}},
           Mat::Cotton.base);

    // The string and limbs are drawn after the arrow, so they cross over the arrow shaft.
    c.Line(top, bottom, 0.9, StringColour);
    c.StrokePath(path, limbWidth, limb.base);
    if (!c.IsSmall()) {
        QPainterPath inner(top + QPointF(-0.8, 1));
        inner.quadTo(QPointF(2 * apex - stringX - 1.6, 16), bottom + QPointF(-0.8, -1));
        c.StrokePath(inner, 1, limb.light);
    }
    // The grip is centred on apex and is one unit wider than the limb stroke, so it always covers
    // the limb there.
    c.Rect(apex - limbWidth / 2 - 0.5, 13.5, limbWidth + 1, 5, grip.base);
    if (tips) {
        c.Ellipse(top.x(), top.y() + 0.5, 1.6, 1.6, *tips);
        c.Ellipse(bottom.x(), bottom.y() - 0.5, 1.6, 1.6, *tips);
    }
}

// The handle takes the first 13 units of a fixed axis, and the head runs from 12 to 32. studs may
// be zero.
void Club(CIconCanvas& c, const SMaterial& head, const SMaterial& handle, int studs, bool spikes)
{
    c.SetAxis({4, 28}, {28, 4});
    const qreal L = 32;
    c.AxisBand(0, 13, 1.5, handle.base);
    if (!c.IsSmall())
        c.AxisBand(2, 7, 1.7, Mat::Leather.dark);
    c.AxisDot(0.5, 0, 2, handle.dark);
    // The spikes are drawn before the head, so their bases at ±4 are hidden and only the points
    // show. The tip spike reaches 2 units past the end of the axis.
    if (spikes) {
        for (qreal along : {L - 13, L - 7})
            for (qreal side : {-1.0, 1.0})
                c.AxisPoly({{along - 1.5, side * 4}, {along, side * 7.5}, {along + 1.5, side * 4}}, Mat::Iron.light);
        c.AxisPoly({{L - 1, -1.5}, {L + 2, 0}, {L - 1, 1.5}}, Mat::Iron.light);
    }
    c.AxisPoly({{12, -2}, {L - 6, -5}, {L - 2, -4.5}, {L, -2}, {L, 2}, {L - 2, 4.5}, {L - 6, 5}, {12, 2}}, head.base);
    c.AxisPoly({{12, -2}, {L - 6, -5}, {L - 2, -4.5}, {L, -2}, {L, -0.5}, {12, -0.5}}, head.light);
    for (int i = 0; i < studs; ++i) {
        // Studs start at 18 and are 4.5 apart: 3 studs land at 18, 22.5 and 27. At the large size
        // each stud gets a partner 2 further along on the other side.
        const qreal along = 18 + i * 4.5;
        c.AxisDot(along, 2.2, c.IsSmall() ? 1 : 0.9, head.dark);
        if (!c.IsSmall())
            c.AxisDot(along + 2, -2.2, 0.9, head.dark);
    }
}

// A Y-shaped frame, with a band running from both fork tips down to a pouch holding a stone at
// (16,14.5).
void Sling(CIconCanvas& c, const SMaterial& frame, const QColor& band)
{
    c.Line({16, 30}, {16, 19}, 3.5, frame.base);
    c.Line({16, 21}, {8.5, 8}, 3, frame.base);
    c.Line({16, 21}, {23.5, 8}, 3, frame.base);
    if (!c.IsSmall()) {
        c.Line({15, 30}, {15, 20}, 1, frame.light);
        c.Line({14.5, 19}, {8, 8.5}, 1, frame.light);
        c.Rect(14, 23, 4, 4, Mat::Leather.dark);
    }
    c.Line({8.5, 9}, {16, 16}, 1.2, band);
    c.Line({23.5, 9}, {16, 16}, 1.2, band);
    c.Ellipse(16, 16, 3, 2.2, band.darker(140));
    c.Ellipse(16, 14.5, 2.2, 2.2, Mat::Stone.light);
}

// The panels fan out over a quarter circle from pivot (5,27), from pointing right to pointing up.
// There are 8 panels, or 5 at the small size, so each large panel spans 11.25 degrees.
void FoldingFan(CIconCanvas& c, const SMaterial& paper, const SMaterial& ribs, bool flames)
{
    const QPointF pivot(5, 27);
    const qreal outer = 23;
    const qreal inner = 8;
    const int panels = c.IsSmall() ? 5 : 8;
    const qreal spread = 90;
    for (int i = 0; i < panels; ++i) {
        const qreal a0 = spread * i / panels;
        const qreal a1 = spread * (i + 1) / panels;
        const qreal mid = (a0 + a1) / 2;
        // Adding the outer point at mid turns each panel's outer edge into two segments, so the
        // rim looks closer to an arc. Panels alternate between base and light shades.
        c.Poly({Polar(pivot, inner, a0), Polar(pivot, outer, a0), Polar(pivot, outer, mid), Polar(pivot, outer, a1),
                Polar(pivot, inner, a1)},
               i % 2 == 0 ? paper.base : paper.light);
    }
    // This wedge of ribs at the inner radius covers the narrow ends of the panels near the pivot.
    c.Poly({pivot, Polar(pivot, inner + 0.5, 0), Polar(pivot, inner + 0.5, 45), Polar(pivot, inner + 0.5, 90)},
           ribs.base);
    // Fold lines are drawn only between panels, never along the two outer edges, because those get
    // the thicker guard sticks later.
    for (int i = 1; i < panels; ++i)
        c.Line(Polar(pivot, inner, spread * i / panels), Polar(pivot, outer, spread * i / panels), 0.8, paper.dark);
    if (flames) {
        // Each flame is a triangle with its base on radius 14, spanning 8 degrees either side of
        // angle a, and its tip at radius 21.
        for (qreal a : {22.0, 45.0, 68.0}) {
            const QPointF base = Polar(pivot, 14, a);
            const QPointF tip = Polar(pivot, 21, a);
            const QPointF left = Polar(pivot, 14, a + 8);
            const QPointF right = Polar(pivot, 14, a - 8);
            c.Poly({left, tip, right}, Mat::Yellow.base);
            c.Ellipse(base.x(), base.y(), 2, 2, Mat::Yellow.light);
        }
    }
    // The guard sticks sit half a degree inside each edge, so they stay over the outermost panels.
    c.Line(pivot, Polar(pivot, outer, 0.5), 2, ribs.base);
    c.Line(pivot, Polar(pivot, outer, 89.5), 2, ribs.base);
    c.Ellipse(pivot.x(), pivot.y(), 1.8, 1.8, Mat::Gold.base);
}

// A wooden handle carrying a green leaf. The midrib runs the full height, with three pairs of
// veins branching upward from it.
void LeafFan(CIconCanvas& c)
{
    c.Line({17, 30}, {17, 21}, 2.5, Mat::Wood.base);
    c.Ellipse(17, 12.5, 11, 10, Mat::Green.base);
    c.Ellipse(15.5, 10.5, 7, 6, Mat::Green.light);
    c.Line({17, 3}, {17, 22}, 1.2, Mat::Green.dark);
    for (qreal y : {7.0, 12.0, 17.0}) {
        c.Line({17, y + 2}, {10, y - 1}, c.IsSmall() ? 0.9 : 0.8, Mat::Green.dark);
        c.Line({17, y + 2}, {24, y - 1}, c.IsSmall() ? 0.9 : 0.8, Mat::Green.dark);
    }
    c.Rect(15.5, 21, 3, 2.5, Mat::Gold.base);
}

// A white fan of feathers over a handle. Five quills spread from (16,21) between 35 and 145
// degrees, and they are shorter at the small size.
void FeatherFan(CIconCanvas& c)
{
    c.Line({16, 30}, {16, 20}, 2.5, Mat::Wood.dark);
    c.Ellipse(16, 12, 10.5, 10, Mat::White.dark);
    c.Ellipse(16, 11.5, 9.5, 9, Mat::White.base);
    const QPointF root(16, 21);
    for (qreal a : {35.0, 60.0, 90.0, 120.0, 145.0})
        c.Line(root, Polar(root, c.IsSmall() ? 15 : 17, a), 0.8, Mat::White.dark);
    if (!c.IsSmall())
        c.Ellipse(12, 7, 2.5, 2, Mat::White.light);
    c.Rect(14, 19.5, 4, 2.5, Mat::Gold.base);
}

// The handle runs from the bottom left to a chain that leads up to a spiked ball.
void MeteorHammer(CIconCanvas& c)
{
    c.Line({3.5, 28.5}, {9, 23}, 3, Mat::Gold.base);
    for (int i = 0; i < 4; ++i) {
        // The links sit at the middles of four equal steps, where t is 0.125, 0.375, 0.625 and
        // 0.875. That puts the first link at (10.875,21.125), and the links alternate between
        // light and dark iron.
        const qreal t = (i + 0.5) / 4.0;
        const QPointF p(10 + (17 - 10) * t, 22 - (22 - 15) * t);
        c.Ellipse(p.x(), p.y(), 1.1, 1.1, i % 2 ? Mat::Iron.light : Mat::Iron.dark);
    }
    const QPointF ball(21.5, 10.5);
    // Eight spikes 45 degrees apart, offset by 22.5 degrees, are drawn before the ball. Their
    // bases at radius 5 fall inside the ball's radius of 6 and are covered by it.
    for (int k = 0; k < 8; ++k) {
        const qreal a = k * 45 + 22.5;
        c.Poly({Polar(ball, 5, a - 14), Polar(ball, 9, a), Polar(ball, 5, a + 14)}, Mat::Iron.dark);
    }
    c.Ellipse(ball.x(), ball.y(), 6, 6, Mat::Iron.base);
    c.Ellipse(ball.x() - 2, ball.y() - 2, 2, 2, Mat::Iron.light);
}

// Two whips cross in an X. Each pass sets its own axis, so the second whip's axis replaces the
// first.
void TwinWhips(CIconCanvas& c)
{
    for (const auto& ends : {std::pair{QPointF{5, 28}, QPointF{27, 6}}, std::pair{QPointF{27, 28}, QPointF{5, 6}}}) {
        c.SetAxis(ends.first, ends.second);
        const qreal L = c.AxisLength();
        c.AxisBand(0, 7, 1.4, Mat::Leather.dark);
        c.AxisBand(7, 8.5, 3, Mat::Gold.base);
        c.AxisBand(8.5, L, 1.8, Mat::Iron.base);
        // A ridge every 4 units from 11, while a < L-1, so the ridges stop short of the end
        // whatever the axis length.
        for (qreal a = 11; a < L - 1; a += 4)
            c.AxisBand(a, a + 1.2, 2.5, Mat::Iron.light);
    }
}

// A torso with a highlight down its left side and the chosen plating pattern. After that come the
// neck cut, shoulder guards, a belt with a gold buckle and a hem.
void Armour(CIconCanvas& c, const SMaterial& body, const SMaterial& trim, EPlating plating)
{
    c.Poly({{10, 6}, {22, 6}, {25, 11}, {24, 28}, {8, 28}, {7, 11}}, body.base);
    c.Poly({{10, 6}, {13, 6}, {11, 28}, {8, 28}, {7, 11}}, body.light);
    switch (plating) {
    case EPlating::Lamellar:
        for (qreal y : {12.0, 16.0, 24.0})
            c.Rect(8, y, 16, c.IsSmall() ? 1 : 1, body.dark);
        if (!c.IsSmall())
            for (qreal y : {12.0, 16.0})
                for (qreal x = 10; x < 24; x += 3)
                    c.Rect(x + (y == 16 ? 1.5 : 0), y, 1, 4, body.dark);
        break;
    case EPlating::Mirror:
        c.Ellipse(16, 14, 5, 5, trim.base);
        c.Ellipse(16, 14, 3.5, 3.5, Mat::Silver.light);
        c.Ellipse(15, 13, 1.5, 1.5, Qt::white);
        break;
    case EPlating::Chain:
        // The rows fall at y = 11, 13.5, 16 and 18.5. int(y) gives 11, 13, 16 and 18, so only the
        // first two rows take the 1.5 shift.
        for (qreal y = 11; y < 20; y += 2.5)
            for (qreal x = 9; x < 24; x += 3)
                c.Ellipse(x + (int(y) % 2 ? 1.5 : 0), y, c.IsSmall() ? 1 : 0.9, c.IsSmall() ? 1 : 0.9, body.dark);
        break;
    case EPlating::Scales:
        // The rows fall at y = 11, 14 and 17, and the odd rows (11 and 17) shift by 2. Each scale
        // is a dark ellipse with a lighter one drawn one unit higher.
        for (qreal y = 11; y < 20; y += 3)
            for (qreal x = 9; x < 25; x += 4) {
                const qreal sx = x + (int(y) % 2 ? 2 : 0);
                c.Ellipse(sx, y + 1, 2, 2, body.dark);
                c.Ellipse(sx, y, 1.8, 1.6, body.light);
            }
        break;
    case EPlating::Plain:
        break;
    }
    // The neck triangle goes to ClearPoly only after the torso and plating are painted. The
    // shoulder and belt shapes drawn after it do not reach this triangle.
    c.ClearPoly({{13, 5}, {19, 5}, {16, 10}});
    c.Poly({{3, 9}, {9, 6.5}, {11, 12}, {10, 17}, {4, 16}}, body.dark);
    c.Poly({{29, 9}, {23, 6.5}, {21, 12}, {22, 17}, {28, 16}}, body.dark);
    c.Poly({{3, 9}, {9, 6.5}, {9.5, 8.5}, {3.5, 11}}, trim.base);
    c.Poly({{29, 9}, {23, 6.5}, {22.5, 8.5}, {28.5, 11}}, trim.base);
    c.Rect(8, 19.5, 16, 3, trim.base);
    c.Rect(15, 19.5, 2, 3, Mat::Gold.light);
    c.Rect(8, 26.5, 16, 1.5, trim.dark);
}

// A robe with its sleeves spread, trimmed cuffs, a crossed collar, a belt and a hem. pattern may
// be null, which skips the dots.
void Robe(CIconCanvas& c, const SMaterial& cloth, const SMaterial& trim, const QColor* pattern)
{
    c.Poly({{11, 3}, {21, 3}, {26, 6}, {30, 17}, {23, 18}, {24, 29}, {8, 29}, {9, 18}, {2, 17}, {6, 6}}, cloth.base);
    c.Poly({{11, 3}, {13, 3}, {9, 18}, {2, 17}, {6, 6}}, cloth.light);
    c.Poly({{28.5, 13}, {30, 17}, {23, 18}, {23, 15}}, trim.base);
    c.Poly({{3.5, 13}, {2, 17}, {9, 18}, {9, 15}}, trim.base);
    if (pattern) {
        // The dots get a radius of 1 at the small size and 1.2 at the large size. They are placed
        // at five fixed spots on the skirt and sleeves.
        const qreal r = c.IsSmall() ? 1 : 1.2;
        for (const QPointF& p : {QPointF{12, 22}, QPointF{20, 24}, QPointF{6, 11}, QPointF{26, 11}, QPointF{17, 27}})
            c.Ellipse(p.x(), p.y(), r, r, *pattern);
    }
    if (!c.IsSmall()) {
        c.Line({23, 12}, {23, 18}, 1, cloth.dark);
        c.Line({9, 12}, {9, 18}, 1, cloth.dark);
        c.Line({16, 19}, {16, 27}, 1, cloth.dark);
    }
    // The neck is cleared before the collar lines, which start at its corners, are drawn.
    c.ClearPoly({{13, 2}, {19, 2}, {16, 5}});
    c.Line({21, 3}, {15, 9}, 2.5, trim.dark);
    c.Line({11, 3}, {20, 16}, 2.5, trim.base);
    c.Rect(9, 15.5, 14, 3, trim.base);
    c.Rect(8, 27, 16, 2, trim.base);
}

// The inner path is inset about 2 units from the outer one. Filling the outer path with the rim
// colour and then the inner path with the face colour leaves the rim showing as a border.
void Shield(CIconCanvas& c, const SMaterial& face, const SMaterial& rim, EShieldFace decoration)
{
    QPainterPath outerPath(QPointF(6, 5));
    outerPath.lineTo(26, 5);
    outerPath.lineTo(26, 15);
    outerPath.quadTo(25, 24, 16, 30);
    outerPath.quadTo(7, 24, 6, 15);
    outerPath.closeSubpath();
    QPainterPath innerPath(QPointF(8, 7));
    innerPath.lineTo(24, 7);
    innerPath.lineTo(24, 15);
    innerPath.quadTo(23, 22.5, 16, 27.5);
    innerPath.quadTo(9, 22.5, 8, 15);
    innerPath.closeSubpath();
    c.FillPath(outerPath, rim.base);
    c.FillPath(innerPath, face.base);
    c.Poly({{8, 7}, {11, 7}, {11, 21}, {8, 15}}, face.light);
    switch (decoration) {
    // Boss draws a domed centre, with three rivets at the large size. Wind draws three wavy gusts.
    // Any other decoration value adds nothing to the face.
    case EShieldFace::Boss:
        c.Ellipse(16, 15, 3.5, 3.5, rim.dark);
        c.Ellipse(16, 15, 2.5, 2.5, rim.base);
        c.Ellipse(15, 14, 1, 1, rim.light);
        if (!c.IsSmall())
            for (const QPointF& p : {QPointF{9, 9}, QPointF{23, 9}, QPointF{16, 25}})
                c.Ellipse(p.x(), p.y(), 0.9, 0.9, rim.dark);
        break;
    case EShieldFace::Wind: {
        QPainterPath gusts(QPointF(9, 11));
        gusts.cubicTo(13, 8, 18, 14, 23, 10);
        gusts.moveTo(9, 17);
        gusts.cubicTo(13, 14, 18, 20, 23, 16);
        gusts.moveTo(11, 22.5);
        gusts.cubicTo(14, 20.5, 17, 24.5, 21, 21.5);
        c.StrokePath(gusts, c.IsSmall() ? 1.6 : 1.5, Mat::White.light);
        break;
    }
    }
    // The top rim highlight is 2 tall at the small size so that it still shows.
    c.Rect(6, 5, 20, c.IsSmall() ? 2 : 1, rim.light);
}

// A horse's head and neck facing left. A blaze, barding and tack are added depending on the SHorse
// fields. barding is a pointer and may be null, which skips the armour.
void Horse(CIconCanvas& c, const SHorse& h)
{
    c.Poly({{20, 5},
            {12, 8},
            {6, 13},
            {3, 18},
            {4, 21},
            {10, 22},
            {15, 18},
            {17, 23},
            {17, 30},
            {28, 30},
            {27, 19},
            {24, 9}},
           h.coat.base);
    c.Poly({{17, 7}, {19, 1}, {22, 6}}, h.coat.base);
    c.Poly({{20, 5}, {12, 8}, {6, 13}, {8, 13.5}, {13, 10}, {20, 7.5}}, h.coat.light);
    c.Poly({{15, 18}, {17, 23}, {17, 30}, {20, 30}, {19, 22}, {16, 16}}, h.coat.dark);
    // The blaze is drawn before the mane, and the optional barding is drawn over both.
    if (h.blaze)
        c.Poly({{14, 8.5}, {16, 8}, {7, 17}, {5, 17}}, Mat::White.light);
    c.Poly({{20, 4}, {23, 4}, {27, 10}, {30, 19}, {30, 30}, {28, 30}, {27, 19}, {24, 9}}, h.mane);
    c.Poly({{17, 5}, {14, 8}, {16, 9}, {19, 6}}, h.mane);
    if (h.barding) {
        const SMaterial& b = *h.barding;
        c.Poly({{18, 6.5}, {12, 9}, {6, 14}, {7.5, 16}, {13, 12}, {19, 9.5}}, b.base);
        c.Poly({{24, 11}, {27, 19}, {27.5, 30}, {18, 30}, {18, 23}, {16.5, 18}}, b.base);
        c.Line({17, 20}, {27, 17}, 1, b.dark);
        c.Line({18, 25}, {27.5, 23}, 1, b.dark);
        if (!c.IsSmall())
            c.Line({18.5, 29}, {27.5, 28}, 1, b.light);
    }
    // The eye and nostril are drawn after the barding, so they are never covered.
    c.Rect(11, 11, 2, 2, Ink);
    c.Rect(4.5, 18, 1.5, 1.5, h.coat.dark);
    c.Line({15, 9}, {15, 18}, 1.2, h.tack.base);
    c.Line({7, 14}, {9.5, 21.5}, 1.2, h.tack.base);
    if (!c.IsSmall()) {
        c.Line({8.5, 17}, {15, 13}, 1, h.tack.base);
        c.Ellipse(9.5, 20.5, 1.2, 1.2, Mat::Gold.base);
    }
}

void WindWheel(CIconCanvas& c)
{
    const QPointF hub(18, 16);
    // Six spokes 60 degrees apart, starting at 15 degrees. They end at radius 9.5, inside the rim
    // stroke centred on radius 10.
    for (int k = 0; k < 6; ++k)
        c.Line(hub, Polar(hub, 9.5, k * 60 + 15), c.IsSmall() ? 1.5 : 1.5, Mat::Wood.dark);
    QPainterPath rim;
    rim.addEllipse(hub, 10, 10);
    c.StrokePath(rim, 3, Mat::Red.base);
    if (!c.IsSmall()) {
        QPainterPath rimLight;
        // Qt arc angles are in degrees, anticlockwise from three o'clock. The highlight therefore
        // covers 100 to 190 degrees, the upper-left quarter of the rim.
        rimLight.arcMoveTo(QRectF(hub.x() - 10, hub.y() - 10, 20, 20), 100);
        rimLight.arcTo(QRectF(hub.x() - 10, hub.y() - 10, 20, 20), 100, 90);
        c.StrokePath(rimLight, 1, Mat::Red.light);
    }
    c.Ellipse(hub.x(), hub.y(), 2.8, 2.8, Mat::Gold.base);
    const QColor wind(170, 226, 246);
    // Three short wind strokes to the left of the wheel, one above, one level with the hub and one
    // below.
    QPainterPath gusts(QPointF(1.5, 9));
    gusts.quadTo(5, 7, 8, 9);
    gusts.moveTo(1, 16);
    gusts.lineTo(6.5, 16);
    gusts.moveTo(1.5, 23);
    gusts.quadTo(5, 25, 8, 23);
    c.StrokePath(gusts, 1.5, wind);
}

// A plume and its holder on top, a domed shell, two cheek guards and a brim band.
void Helmet(CIconCanvas& c, const SMaterial& shell, const SMaterial& trim, const QColor& plume)
{
    c.Ellipse(16, 4.5, 3.2, 2.4, plume);
    c.Rect(15, 6, 2, 2.5, trim.base);
    QPainterPath dome(QPointF(6, 21));
    // With control points (6,7) and (26,7), the dome's top is at (16,10.5), the cubic's midpoint:
    // 0.125*21 + 0.75*7 + 0.125*21.
    dome.cubicTo(6, 7, 26, 7, 26, 21);
    dome.closeSubpath();
    c.FillPath(dome, shell.base);
    c.Ellipse(11.5, 14, 2.5, 3, shell.light);
    c.Line({16, 8.5}, {16, 21}, c.IsSmall() ? 1.6 : 1.5, shell.dark);
    c.Poly({{6, 23}, {11, 23}, {10, 30}, {5, 29}}, shell.base);
    c.Poly({{21, 23}, {26, 23}, {27, 29}, {22, 30}}, shell.dark);
    if (!c.IsSmall()) {
        c.Line({5.5, 26}, {10.5, 26}, 1, shell.dark);
        c.Line({21.5, 26}, {26.5, 26}, 1, shell.base);
    }
    c.Rect(4, 20, 24, 3, trim.base);
    if (!c.IsSmall())
        c.Rect(4, 20, 24, 1, trim.light);
}

void ClothCap(CIconCanvas& c, const SMaterial& cloth)
{
    // The ribbons are drawn first so the dome and band cover their top ends.
    c.Poly({{20, 21}, {23, 21}, {29, 30}, {26, 30}}, cloth.dark);
    c.Poly({{17, 21}, {20, 21}, {22, 30}, {19, 30}}, cloth.base);
    QPainterPath dome(QPointF(7, 22));
    dome.cubicTo(5, 4, 27, 4, 25, 22);
    dome.closeSubpath();
    c.FillPath(dome, cloth.base);
    c.Ellipse(12, 12, 2.5, 3.5, cloth.light);
    if (!c.IsSmall()) {
        c.Line({16, 8}, {13, 19}, 1, cloth.dark);
        c.Line({16, 8}, {20, 19}, 1, cloth.dark);
    }
    c.Rect(6, 19, 20, 3, cloth.dark);
}

// A tall black cap on a wooden band, with a jade bar running across the whole icon and a jade bead
// at each end.
void FormalCap(CIconCanvas& c)
{
    c.Poly({{10, 5}, {22, 5}, {24, 22}, {8, 22}}, Mat::Black.base);
    c.Poly({{10, 5}, {13, 5}, {12, 22}, {8, 22}}, Mat::Black.light);
    c.Rect(7, 19, 18, 4, Mat::Wood.dark);
    c.Line({2.5, 12}, {29.5, 12}, 1.6, Mat::Jade.light);
    c.Ellipse(3, 12, 1.6, 1.6, Mat::Jade.base);
    c.Ellipse(29, 12, 1.6, 1.6, Mat::Jade.base);
}

// A peaked hat with a light left face and a dark right face, a ribbon hanging behind, and a band
// at its base.
void ScholarHat(CIconCanvas& c, const SMaterial& cloth, const SMaterial& band)
{
    c.Poly({{21, 22}, {24, 22}, {28, 30}, {25, 30}}, cloth.dark);
    c.Poly({{9, 9}, {16, 3}, {16, 23}, {8, 23}}, cloth.base);
    c.Poly({{16, 3}, {23, 9}, {24, 23}, {16, 23}}, cloth.dark);
    c.Poly({{9, 9}, {16, 3}, {16, 5}, {10, 10}}, cloth.light);
    if (!c.IsSmall()) {
        c.Line({12.5, 8}, {12, 21}, 1, cloth.light);
        c.Line({19.5, 7}, {20, 21}, 1, cloth.base);
    }
    c.Rect(7, 20, 18, 3, band.base);
}

// Four fingers, a thumb and a cuff. studs adds four gold dots across the knuckles.
void Glove(CIconCanvas& c, const SMaterial& hand, const SMaterial& cuff, bool studs)
{
    // Finger top y values from left to right. Each finger is a rectangle from its top down to y =
    // 16, capped by a circle of radius 2, so a lower top gives a longer finger.
    const qreal tops[] = {8, 5, 6, 9.5};
    for (int i = 0; i < 4; ++i) {
        const qreal x = 8 + i * 4;
        c.Rect(x, tops[i], 4, 16 - tops[i], hand.base);
        c.Ellipse(x + 2, tops[i], 2, 2, hand.base);
    }
    // The palm starts at y = 13, above y = 16, so it overlaps every finger and no gap appears at
    // the knuckles.
    c.Rect(8, 13, 16, 11, hand.base);
    c.Poly({{8, 15}, {3.5, 10}, {1.5, 12}, {5, 19}, {8, 22}}, hand.base);
    c.Rect(8, 13, 3, 11, hand.light);
    for (int i = 1; i < 4; ++i)
        c.Line({8.0 + i * 4, tops[i] + 1.0}, {8.0 + i * 4, 15}, 1, hand.dark);
    if (studs)
        for (int i = 0; i < 4; ++i)
            c.Ellipse(10 + i * 4, 15.5, 1, 1, Mat::Gold.light);
    c.Rect(7, 23, 18, 7, cuff.base);
    if (!c.IsSmall())
        c.Rect(7, 26, 18, 1, cuff.dark);
}

// A page block is drawn 2 units right of and below the cover, so the pages peek out at the edge.
// Then come the cover, the stitched spine and a title label.
void Book(CIconCanvas& c, const SMaterial& cover)
{
    c.Rect(11, 6, 17, 23, Mat::Cream.base);
    if (!c.IsSmall()) {
        c.Rect(26, 7, 1, 21, Mat::Cream.dark);
        c.Rect(12, 27, 14, 1, Mat::Cream.dark);
    }
    c.Rect(9, 4, 17, 23, cover.base);
    c.Rect(9, 4, 17, 1.5, cover.light);
    c.Line({12, 4}, {12, 27}, 1, cover.dark);
    for (qreal y : {6.5, 12.0, 17.5, 23.0})
        c.Line({9, y}, {12, y}, 1, Mat::Cream.light);
    c.Rect(19, 6.5, 4.5, 14, Mat::Cream.light);
    if (!c.IsSmall()) {
        c.Line({21.25, 8.5}, {21.25, 11}, 1, Ink);
        c.Line({21.25, 12.5}, {21.25, 15}, 1, Ink);
        c.Line({21.25, 16.5}, {21.25, 18.5}, 1, Ink);
    }
}

// Seven slips 3 units wide, starting at x = 4, and a dark rolled bundle at the right. Two cords
// are drawn last, across everything.
void BambooSlips(CIconCanvas& c, const QColor& cord)
{
    for (int i = 0; i < 7; ++i)
        c.Rect(4 + i * 3, 9, 3, 18, i % 2 ? Mat::Bamboo.light : Mat::Bamboo.base);
    if (!c.IsSmall()) {
        for (int i = 1; i < 7; ++i)
            c.Rect(4 + i * 3, 9, 0.7, 18, Mat::Bamboo.dark);
        for (int i = 0; i < 7; i += 2)
            for (qreal y : {14.5, 17.5, 22.5})
                c.Rect(5.2 + i * 3, y, 0.8, 1.5, Ink);
    }
    c.Rect(25, 8, 5, 20, Mat::Bamboo.dark);
    c.Rect(26, 8, 1.5, 20, Mat::Bamboo.base);
    c.Line({3.5, 12.5}, {30, 12.5}, 1.4, cord);
    c.Line({3.5, 23.5}, {30, 23.5}, 1.4, cord);
}

// A tied sack with a red cord at its neck and three beans in front. It uses its own burlap
// material instead of one from Mat.
void BeanBag(CIconCanvas& c)
{
    const SMaterial burlap{{200, 164, 112}, {146, 112, 70}, {228, 200, 152}};
    c.Ellipse(16, 21, 10.5, 8.5, burlap.base);
    c.Ellipse(13, 19, 5, 4.5, burlap.light);
    c.Poly({{12, 10}, {20, 10}, {23, 15}, {9, 15}}, burlap.base);
    c.Poly({{10, 4}, {13, 7}, {16, 5}, {19, 7}, {22, 4}, {21, 10}, {11, 10}}, burlap.dark);
    c.Rect(10.5, 9.5, 11, 2.5, Mat::Red.base);
    const QColor bean(112, 130, 52);
    for (const QPointF& p : {QPointF{13, 22}, QPointF{19, 21}, QPointF{16, 26}}) {
        c.Ellipse(p.x(), p.y(), 2, 1.5, bean);
        if (!c.IsSmall())
            c.Rect(p.x() - 1, p.y() - 1, 1, 1, bean.lighter(140));
    }
}

// A jade block with its top and right faces in lighter and darker jade for depth. A carved animal
// sits on top, and at the large size a red mark is drawn on the front.
void ImperialSeal(CIconCanvas& c)
{
    c.Poly({{6, 19}, {9, 16}, {29, 16}, {26, 19}}, Mat::Jade.light);
    c.Poly({{26, 19}, {29, 16}, {29, 25}, {26, 28}}, Mat::Jade.dark);
    c.Rect(6, 19, 20, 9, Mat::Jade.base);
    // The seal's broken corner, mended in gold.
    c.Poly({{6, 19}, {11, 19}, {6, 24}}, Mat::Gold.base);
    c.Ellipse(18, 12.5, 6.5, 4.5, Mat::Jade.base);
    c.Ellipse(11.5, 10, 3.5, 3.2, Mat::Jade.base);
    c.Ellipse(17, 11, 3, 2, Mat::Jade.light);
    c.Rect(10, 9, 1.5, 1.5, Ink);
    c.Poly({{23, 12}, {28.5, 9}, {30, 14}}, Mat::Red.base);
    if (!c.IsSmall())
        c.Rect(13, 22, 8, 3, Mat::Red.base);
}

// A gem ball on a gold stand. A dark disc sits behind a base-colour disc shifted up and left, so
// the dark shows as a shadow along the lower right.
void Orb(CIconCanvas& c, const SMaterial& gem)
{
    c.Poly({{10, 23}, {22, 23}, {24, 29}, {8, 29}}, Mat::Gold.base);
    c.Rect(8, 27.5, 16, 1.5, Mat::Gold.dark);
    c.Ellipse(16, 15, 10, 10, gem.dark);
    c.Ellipse(15, 14, 8.5, 8.5, gem.base);
    c.Ellipse(12, 10.5, 3, 2.2, gem.light);
    if (!c.IsSmall())
        c.Rect(11, 10, 1.5, 1.5, Qt::white);
}
}   // namespace Shape
