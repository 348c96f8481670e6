/*
 * Paints the item icons: DrawItemIcon routes a code by range (up to 37, 38 to 52, above 52) to one
 * of three switch-based painters, each of which calls the shared shape routines with materials and
 * options. Codes in the treasure set then get a gold sparkle at a per-code place. The sparkle is
 * drawn after the item so it sits on top, and before Finish so it is outlined too. A code with no
 * case, negative codes included, yields a plain key-coloured square without a sparkle.
 */
#include "ItemIcons.h"

#include "IconCanvas.h"
#include "ItemShapes.h"

namespace {
using namespace Shape;

// One tassel colour shared by the spear-type weapons and the three helmets.
const QColor TasselRed{214, 48, 44};

// The treasures (the catalogue's 50 codes) carry a gold sparkle.
bool IsTreasureCode(int code)
{
    // Every code in this set has a drawing case, so the sparkle never lands on an empty canvas.
    return (code >= 21 && code <= 37) || (code >= 44 && code <= 52) || code == 55 || code == 56
           || (code >= 59 && code <= 63) || code == 66 || code == 69 || (code >= 72 && code <= 86);
}

// Where the sparkle goes when the default corner (top left) is taken.
QPointF TreasureMarkPlace(int code)
{
    // Only called for treasure codes. Code 55, for example, maps to (28, 28) at the lower right
    // and code 21 to (16, 4.5) at the top centre; codes not listed stay at (4.5, 4.5).
    switch (code) {
    case 21:
    case 31:
        return {16, 4.5};
    case 34:
    case 59:
    case 72:
        return {27.5, 4.5};
    case 55:
    case 56:
        return {28, 28};
    case 32:
    case 44:
    case 45:
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
    case 60:
    case 61:
    case 62:
    case 63:
        return {4.5, 28};
    default:
        return {4.5, 4.5};
    }
}

void DrawWeapon(CIconCanvas& c, int code)
{
    const SMaterial& gold = Mat::Gold;
    switch (code) {
    case 0:   // short sword: a short blade, centred
        // The explicit hilt and tip run the blade from (7, 25) at the lower left to (25, 7) at the
        // upper right; cases that leave them out keep the defaults declared in SSword.
        Sword(c, {.blade = Mat::Iron,
                  .guard = Mat::Copper,
                  .grip = Mat::Leather,
                  .length = 26,
                  .halfWidth = 2,
                  .hilt = {7, 25},
                  .tip = {25, 7}});
        break;
    case 1:
        // Codes 1, 2, 22 and 23 share the default placement and change only the materials.
        Sword(c, {.blade = Mat::Iron, .guard = Mat::Iron, .grip = Mat::Leather, .length = 34, .halfWidth = 2.5});
        break;
    case 2:
        Sword(c, {.blade = Mat::Steel, .guard = Mat::Steel, .grip = Mat::Navy, .length = 34, .halfWidth = 2.5});
        break;
    case 3:
        Spear(c, Mat::Wood, Mat::Iron, 28, 2.5, TasselRed);
        break;
    case 4:
        Spear(c, Mat::Wood, Mat::Iron, 36, 2.5, TasselRed);
        break;
    case 5:
        Spear(c, Mat::Black, Mat::Steel, 36, 3, TasselRed);
        break;
    case 6:
        // The last argument is an optional pointer to a tip colour; null passes none, while cases
        // 28 and 29 pass one.
        Bow(c, Mat::Wood, Mat::Leather, 10, 2.2, nullptr);
        break;
    case 7:
        Bow(c, Mat::Wood, Mat::Leather, 13, 2.5, nullptr);
        break;
    case 8:
        Bow(c, Mat::Iron, Mat::Black, 13, 3, nullptr);
        break;
    case 9:
        Club(c, Mat::Wood, Mat::Wood, 0, false);
        break;
    case 10:
        Club(c, Mat::Copper, Mat::Wood, 2, false);
        break;
    case 11:
        Club(c, Mat::Iron, Mat::Black, 2, true);
        break;
    case 12:
        // Sling's second argument is a single colour, not a material.
        Sling(c, Mat::Wood, Mat::Leather.base);
        break;
    case 13:
        Sling(c, Mat::Copper, Mat::Leather.base);
        break;
    case 14:
        Sling(c, Mat::Iron, Mat::Leather.dark);
        break;
    case 15:
        FoldingFan(c, Mat::Cream, Mat::Bamboo, false);
        break;
    case 16:
        FoldingFan(c, Mat::Red, Mat::Black, false);
        break;
    case 17:
        FoldingFan(c, Mat::Iron, Mat::Black, false);
        break;
    case 18:
        Sabre(c, Mat::Stone, Mat::Stone, 3.5, true);
        break;
    case 19:
        Sabre(c, Mat::Copper, Mat::Copper, 3.5, true);
        break;
    case 20:
        Sabre(c, Mat::Iron, Mat::Iron, 3.5, true);
        break;
    // The braces give these locals a scope of their own, because a later case label may not jump
    // past their initialisation.
    case 21: {   // a pair of swords, crossed
        const SSword male{.blade = Mat::Iron,
                          .guard = gold,
                          .grip = Mat::Navy,
                          .length = 32,
                          .halfWidth = 2,
                          .hilt = {5, 28},
                          .tip = {28, 5}};
        const SSword female{.blade = Mat::Silver,
                            .guard = gold,
                            .grip = Mat::Red,
                            .length = 32,
                            .halfWidth = 2,
                            .hilt = {27, 28},
                            .tip = {4, 5}};
        // Order matters: the sword drawn second lies on top where the blades cross.
        Sword(c, female);
        Sword(c, male);
        break;
    }
    case 22:
        Sword(c, {.blade = Mat::Blue, .guard = gold, .grip = Mat::Navy, .length = 34, .halfWidth = 2.5});
        break;
    case 23:
        Sword(c, {.blade = Mat::Silver, .guard = gold, .grip = Mat::Red, .length = 34, .halfWidth = 2.5});
        break;
    case 24:
        Sabre(c, Mat::Iron, gold, 5, true);
        break;
    case 25:
        Glaive(c, Mat::Red, Mat::Silver, Mat::Green);
        break;
    case 26:
        SnakeSpear(c, Mat::Black, Mat::Silver, TasselRed);
        break;
    case 27:
        Halberd(c, Mat::Red, Mat::Silver, gold);
        break;
    case 28: {
        const QColor tips = gold.base;
        // The pointer refers to a local that lives until the end of this block, which covers the
        // call.
        Bow(c, Mat::Red, gold, 13, 3, &tips);
        break;
    }
    case 29: {
        const QColor tips = gold.light;
        Bow(c, Mat::Black, gold, 13, 3, &tips);
        break;
    }
    case 30:
        MeteorHammer(c);
        break;
    case 31:
        TwinWhips(c);
        break;
    case 32: {
        const QColor flowers = gold.light;
        Robe(c, Mat::Red, gold, &flowers);
        break;
    }
    case 33:
        LeafFan(c);
        break;
    case 34:
        FoldingFan(c, Mat::Orange, gold, true);
        break;
    case 35:
        FeatherFan(c);
        break;
    case 36: {
        const SSword s{.blade = Mat::Iron, .guard = gold, .grip = Mat::Black, .length = 34, .halfWidth = 2.5};
        Sword(c, s);
        // The same SSword goes to SwordStars, so the stars are placed from the same blade values.
        SwordStars(c, s, 7, gold.light);
        break;
    }
    case 37: {
        const SMaterial holy{{250, 236, 180}, {206, 170, 90}, {255, 255, 240}};
        const SSword s{.blade = holy, .guard = gold, .grip = Mat::Purple, .length = 34, .halfWidth = 2.5};
        Sword(c, s);
        // Sets the axis from hilt to tip here, so AxisDot places the red dot 9 units from the hilt
        // on the blade's centre line.
        c.SetAxis(s.hilt, s.tip);
        c.AxisDot(9, 0, 1.4, Mat::Red.light);
        break;
    }
    }
}

void DrawArmour(CIconCanvas& c, int code)
{
    const SMaterial& gold = Mat::Gold;
    switch (code) {
    case 38:
        // Body material, trim material and a plating style; codes 44 to 48 vary the plating.
        Armour(c, Mat::Leather, Mat::Wood, EPlating::Lamellar);
        break;
    case 39:
        Armour(c, Mat::Copper, Mat::Leather, EPlating::Lamellar);
        break;
    case 40:
        Armour(c, Mat::Iron, Mat::Leather, EPlating::Lamellar);
        break;
    case 41:
        // Robe's third argument is an optional pattern colour; null passes none, while codes 32,
        // 49 and 52 pass a light colour.
        Robe(c, Mat::Cotton, Mat::Wood, nullptr);
        break;
    case 42:
        Robe(c, Mat::Leather, Mat::Wood, nullptr);
        break;
    case 43:
        Robe(c, Mat::Blue, Mat::Red, nullptr);
        break;
    case 44:
        Armour(c, Mat::Iron, gold, EPlating::Mirror);
        break;
    case 45:
        Armour(c, gold, Mat::Red, EPlating::Lamellar);
        break;
    case 46:
        Armour(c, Mat::Steel, gold, EPlating::Chain);
        break;
    case 47:
        Armour(c, Mat::Silver, gold, EPlating::Lamellar);
        break;
    case 48:
        Armour(c, Mat::Green, gold, EPlating::Scales);
        break;
    case 49: {
        const QColor clouds = gold.light;
        Robe(c, Mat::Blue, gold, &clouds);
        break;
    }
    case 50:
        Robe(c, Mat::White, Mat::Black, nullptr);
        break;
    case 51:
        Robe(c, Mat::Black, gold, nullptr);
        break;
    case 52: {
        const QColor feathers = Mat::Yellow.light;
        Robe(c, Mat::Orange, Mat::Red, &feathers);
        break;
    }
    }
}

void DrawAuxiliary(CIconCanvas& c, int code)
{
    const SMaterial& gold = Mat::Gold;
    switch (code) {
    case 53:
        // The shield face is Boss for codes 53 to 55 and Wind for 56.
        Shield(c, Mat::Leather, Mat::Iron, EShieldFace::Boss);
        break;
    case 54:
        Shield(c, Mat::Copper, Mat::Iron, EShieldFace::Boss);
        break;
    case 55:
        Shield(c, Mat::Silver, gold, EShieldFace::Boss);
        break;
    case 56:
        // A one-off material given inline as three colours, like those for codes 62, 69 and 85.
        Shield(c, {{60, 150, 160}, {30, 96, 110}, {120, 200, 204}}, gold, EShieldFace::Wind);
        break;
    case 57:
        // Horse options are given by name, and options left out keep their declared defaults.
        // Barding takes the address of a palette material and is set only for 57 and 58; blaze is
        // set only for 63.
        Horse(c, {.coat = Mat::Wood, .mane = {60, 40, 30}, .tack = Mat::Leather, .barding = &Mat::Leather});
        break;
    case 58:
        Horse(c, {.coat = Mat::Wood, .mane = {60, 40, 30}, .tack = Mat::Leather, .barding = &Mat::Copper});
        break;
    case 59:
        WindWheel(c);
        break;
    case 60:
        Horse(c, {.coat = Mat::Cream, .mane = gold.base, .tack = gold});
        break;
    case 61:
        Horse(c, {.coat = Mat::Black, .mane = {16, 14, 20}, .tack = Mat::Red});
        break;
    case 62:
        Horse(c, {.coat = {{196, 56, 40}, {130, 30, 24}, {236, 110, 80}}, .mane = {90, 20, 20}, .tack = gold});
        break;
    case 63:
        Horse(c, {.coat = Mat::Leather, .mane = {40, 28, 24}, .tack = Mat::Black, .blaze = true});
        break;
    case 64:
        Helmet(c, Mat::Leather, Mat::Wood, TasselRed);
        break;
    case 65:
        Helmet(c, Mat::Copper, Mat::Leather, TasselRed);
        break;
    case 66:
        Helmet(c, Mat::Iron, gold, TasselRed);
        break;
    case 67:
        // Codes 67 to 69 use their own cap and hat routines instead of Helmet.
        ClothCap(c, Mat::Navy);
        break;
    case 68:
        FormalCap(c);
        break;
    case 69:
        ScholarHat(c, {{92, 110, 150}, {56, 68, 100}, {140, 160, 196}}, gold);
        break;
    case 70:
        Glove(c, Mat::Cotton, Mat::Wood, false);
        break;
    case 71:
        Glove(c, Mat::Leather, Mat::Wood, false);
        break;
    case 72:
        Glove(c, Mat::Red, gold, true);
        break;
    case 73:
        // The books 73 to 78 and the orbs 83 to 86 differ only by material.
        Book(c, Mat::Navy);
        break;
    case 74:
        Book(c, Mat::Red);
        break;
    case 75:
        Book(c, Mat::Green);
        break;
    case 76:
        Book(c, Mat::Yellow);
        break;
    case 77:
        Book(c, Mat::Purple);
        break;
    case 78:
        Book(c, Mat::Black);
        break;
    case 79:
        BambooSlips(c, Mat::Red.base);
        break;
    case 80:
        BambooSlips(c, Mat::Blue.base);
        break;
    case 81:
        BeanBag(c);
        break;
    case 82:
        ImperialSeal(c);
        break;
    case 83:
        Orb(c, Mat::Blue);
        break;
    case 84:
        Orb(c, Mat::Red);
        break;
    case 85:
        Orb(c, {{52, 48, 70}, {24, 22, 34}, {120, 108, 160}});
        break;
    case 86:
        Orb(c, Mat::White);
        break;
    }
}
}   // namespace

QImage DrawItemIcon(int code, int pixelSize)
{
    CIconCanvas c(pixelSize);
    // The ranges match the three switches; a code in range with no case there leaves the canvas
    // empty.
    if (code <= 37)
        DrawWeapon(c, code);
    else if (code <= 52)
        DrawArmour(c, code);
    else
        DrawAuxiliary(c, code);
    if (IsTreasureCode(code)) {
        const QPointF at = TreasureMarkPlace(code);
        c.TreasureMark(at.x(), at.y());
    }
    // Finished keyed, so the background comes out as the key colour.
    return c.Finish(true);
}
