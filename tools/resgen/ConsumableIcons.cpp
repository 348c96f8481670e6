/*
 * Paints the consumable icons: DrawConsumableIcon picks one painter by number, runs it on a fresh
 * canvas and finishes the result keyed. Each painter draws back to front in 32-unit design
 * coordinates, so later shapes cover earlier ones, and several leave out fine details when the
 * canvas IsSmall. Some painters take materials, so one shape serves several numbers. A number with
 * no case draws nothing, and Finish then returns a square of the key colour alone.
 */
#include "IconCanvas.h"
#include "ItemIcons.h"

namespace {
void Beans(CIconCanvas& c)
{
    const SMaterial bean{{150, 168, 70}, {96, 110, 40}, {200, 214, 120}};
    const QPointF places[] = {{11, 19}, {21, 17}, {15, 26}, {17, 10}};
    // Below 32 pixels only the first three places are used, so the bean at (17, 10) is left out.
    const int shown = c.IsSmall() ? 3 : 4;
    for (int i = 0; i < shown; ++i) {
        const QPointF p = places[i];
        // Each bean is a body, a highlight one unit up and left, and a small dark mark just below
        // the centre.
        c.Ellipse(p.x(), p.y(), 5.5, 4, bean.base);
        c.Ellipse(p.x() - 1, p.y() - 1, 3, 1.8, bean.light);
        c.Rect(p.x() - 0.5, p.y() + 1.5, 1.5, 1.5, bean.dark);
    }
}

void RiceBowl(CIconCanvas& c)
{
    c.Ellipse(16, 15, 11, 7, Mat::White.base);
    if (!c.IsSmall())
        for (const QPointF& p : {QPointF{11, 13}, QPointF{15, 11}, QPointF{20, 13}, QPointF{13, 16}, QPointF{19, 10}})
            c.Rect(p.x(), p.y(), 1.5, 1, Mat::White.dark);
    // The bowl starts on the rim line y = 16 and its two curves meet at (16, 28), so it covers the
    // lower half of the rice ellipse drawn before it.
    QPainterPath bowl(QPointF(4, 16));
    bowl.lineTo(28, 16);
    bowl.cubicTo(28, 26, 22, 28, 16, 28);
    bowl.cubicTo(10, 28, 4, 26, 4, 16);
    bowl.closeSubpath();
    c.FillPath(bowl, Mat::Wood.base);
    c.Rect(5, 16, 5, 8, Mat::Wood.light);
    c.Rect(5, 19, 22, 2, Mat::Red.dark);
    c.Rect(11, 27, 10, 2.5, Mat::Wood.dark);
}

void Peach(CIconCanvas& c)
{
    c.Poly({{16, 7}, {22, 3}, {26, 5}, {21, 9}}, Mat::Green.base);
    c.Poly({{16, 7}, {10, 3.5}, {7, 6}, {12, 9}}, Mat::Green.dark);
    // Four curves that start and end at (16, 9) close the fruit; it is drawn after the leaves so
    // it covers their inner ends.
    QPainterPath fruit(QPointF(16, 9));
    fruit.cubicTo(24, 6, 29, 14, 27, 21);
    fruit.cubicTo(25, 27, 20, 29, 16, 30);
    fruit.cubicTo(12, 29, 7, 27, 5, 21);
    fruit.cubicTo(3, 14, 8, 6, 16, 9);
    c.FillPath(fruit, Mat::Pink.base);
    c.Ellipse(11.5, 18, 4.5, 5.5, Mat::Pink.light);
    c.Ellipse(21.5, 23, 4, 4, Mat::Pink.dark);
    c.Line({16, 10}, {17, 28}, 1, Mat::Pink.dark);
}

void Flask(CIconCanvas& c)
{
    const SMaterial glass{{196, 232, 244}, {120, 170, 196}, {240, 252, 255}};
    c.Rect(12.5, 2.5, 7, 4, Mat::Wood.base);
    c.Rect(13, 6, 6, 8, glass.base);
    // The body ellipse overlaps the lower end of the neck, and the two liquid ellipses sit inside
    // its lower part.
    c.Ellipse(16, 21, 9.5, 9, glass.base);
    c.Ellipse(16, 23, 8, 6, Mat::Blue.light);
    c.Ellipse(17, 25, 6, 3.5, Mat::Blue.base);
    c.Ellipse(12, 17, 1.8, 2.6, glass.light);
}

void WineJar(CIconCanvas& c)
{
    c.Ellipse(16, 20, 11, 9.5, Mat::Wood.base);
    c.Ellipse(12, 17, 4, 5, Mat::Wood.light);
    c.Rect(11, 8, 10, 5, Mat::Wood.dark);
    c.Poly({{9, 4}, {23, 4}, {22, 10}, {10, 10}}, Mat::Red.base);
    c.Rect(10, 8, 12, 1.5, Mat::Red.dark);
    c.Rect(13, 16, 7, 8, Mat::Yellow.light);
    // The black strokes on the label are drawn only at 32 pixels and above.
    if (!c.IsSmall()) {
        c.Rect(15, 17.5, 3, 1, Mat::Black.base);
        c.Rect(16, 17.5, 1, 5, Mat::Black.base);
        c.Rect(14.5, 21, 4, 1, Mat::Black.base);
    }
}

// Used for two numbers with different body and cord materials; the cord band lies across the waist
// between the two lobes.
void Gourd(CIconCanvas& c, const SMaterial& body, const SMaterial& cord)
{
    c.Rect(14.5, 2, 3, 4, Mat::Wood.dark);
    c.Ellipse(16, 10, 5, 5, body.base);
    c.Ellipse(16, 21.5, 8.5, 8, body.base);
    c.Ellipse(13, 19, 3, 4, body.light);
    c.Ellipse(14.5, 8.5, 1.5, 2, body.light);
    c.Rect(11.5, 13.5, 9, 2, cord.base);
    c.Poly({{19, 15}, {23, 21}, {21, 22}, {18, 16}}, cord.base);
}

void Pills(CIconCanvas& c, const SMaterial& pill)
{
    c.Ellipse(16, 24, 13, 5, Mat::White.base);
    c.Ellipse(16, 23, 11, 3.5, Mat::White.light);
    for (const QPointF& p : {QPointF{11, 19}, QPointF{21, 19}, QPointF{16, 12}}) {
        c.Ellipse(p.x(), p.y(), 5, 5, pill.base);
        c.Ellipse(p.x() - 1.5, p.y() - 1.5, 1.8, 1.8, pill.light);
    }
}

void OintmentJar(CIconCanvas& c)
{
    c.Rect(7, 14, 18, 14, Mat::White.base);
    c.Rect(7, 14, 4, 14, Mat::White.light);
    c.Rect(7, 19.5, 18, 3, Mat::Blue.base);
    c.Rect(5, 9, 22, 5.5, Mat::Blue.base);
    c.Rect(5, 9, 22, 1.5, Mat::Blue.light);
    c.Ellipse(16, 7.5, 3, 2.2, Mat::Blue.dark);
}

void PowderPacket(CIconCanvas& c)
{
    // A diamond with its top-right and bottom-left quarters shaded, a fold line across the middle
    // on larger icons, and a green square on top.
    c.Poly({{16, 3}, {29, 16}, {16, 29}, {3, 16}}, Mat::Cream.light);
    c.Poly({{16, 3}, {29, 16}, {16, 16}}, Mat::Cream.base);
    c.Poly({{3, 16}, {16, 29}, {16, 16}}, Mat::Cream.base);
    if (!c.IsSmall())
        c.Line({3, 16}, {29, 16}, 1, Mat::Cream.dark);
    c.Poly({{12, 12}, {20, 12}, {20, 20}, {12, 20}}, Mat::Green.base);
    c.Rect(14, 14, 4, 4, Mat::Green.light);
}

void Ginseng(CIconCanvas& c)
{
    const SMaterial root{{226, 196, 150}, {170, 134, 90}, {246, 226, 190}};
    c.Line({16, 9}, {16, 3}, 1.2, Mat::Green.dark);
    c.Poly({{16, 4}, {9, 1}, {8, 5}}, Mat::Green.base);
    c.Poly({{16, 4}, {23, 1}, {24, 5}}, Mat::Green.base);
    c.Ellipse(16, 3, 1.8, 1.8, Mat::Red.base);
    // The root body, two legs and two arms are separate polygons in one material; the body's top
    // at y = 8 covers the lower end of the stem.
    c.Poly({{13, 8}, {19, 8}, {21, 16}, {20, 21}, {12, 21}, {11, 16}}, root.base);
    c.Poly({{12, 20}, {15, 20}, {11, 30}, {8.5, 29}}, root.base);
    c.Poly({{17, 20}, {20, 20}, {24, 29}, {21.5, 30}}, root.base);
    c.Poly({{12, 13}, {5, 17}, {5.5, 19}, {12, 16}}, root.base);
    c.Poly({{20, 13}, {27, 16}, {26.5, 18}, {20, 16}}, root.base);
    c.Rect(13, 9, 2, 11, root.light);
    if (!c.IsSmall())
        for (qreal y : {11.0, 14.0, 17.0})
            c.Rect(15, y, 4, 0.8, root.dark);
}

void Fruit(CIconCanvas& c, const SMaterial& skin)
{
    c.Line({16, 9}, {17.5, 3}, 1.5, Mat::Wood.dark);
    c.Poly({{17.5, 5}, {24, 2}, {26, 5}, {20, 8}}, Mat::Green.base);
    c.Ellipse(16, 19, 11, 10.5, skin.base);
    // The shade works by layering: a dark ellipse offset down and right, then the skin redrawn
    // smaller and further up-left, leaves only a dark crescent at the lower right.
    c.Ellipse(19, 22, 7, 6.5, skin.dark);
    c.Ellipse(15, 17.5, 8.5, 8, skin.base);
    c.Ellipse(11, 14, 2.8, 2.2, skin.light);
}
}   // namespace

QImage DrawConsumableIcon(int number, int pixelSize)
{
    CIconCanvas c(pixelSize);
    switch (number) {
    case 0:
        Beans(c);
        break;
    case 1:
        RiceBowl(c);
        break;
    case 2:
        Peach(c);
        break;
    case 3:
        Flask(c);
        break;
    case 4:
        WineJar(c);
        break;
    case 5:
        Gourd(c, Mat::Green, Mat::Red);
        break;   // antidote
    case 6:
        Pills(c, Mat::Yellow);
        break;   // awakening pills
    case 7:
        OintmentJar(c);
        break;   // salve
    case 8:
        PowderPacket(c);
        break;   // powder in folded paper
    case 9:
        Gourd(c, Mat::Red, Mat::Gold);
        break;   // cure-all
    case 10:
        Ginseng(c);
        break;
    case 11:
        Fruit(c, Mat::Red);
        break;   // strength
    case 12:
        Fruit(c, Mat::Blue);
        break;   // intellect
    case 13:
        Fruit(c, Mat::Purple);
        break;   // command
    case 14:
        Fruit(c, Mat::Green);
        break;   // agility
    case 15:
        Fruit(c, Mat::Yellow);
        break;   // luck
    case 16:
        Fruit(c, Mat::Orange);
        break;   // experience
    }
    // Every case ends here, so each icon gets the outline pass before keying.
    return c.Finish(true);
}
