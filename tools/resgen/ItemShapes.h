#pragma once

#include "IconCanvas.h"

// The shapes of the item kinds, each drawn in design units (0..32) with its
// materials as parameters, so a kind looks alike across its codes and only
// material, size and decoration tell the codes apart.
namespace Shape {
// Weapons
struct SSword {
    SMaterial blade = Mat::Iron;
    SMaterial guard = Mat::Iron;
    SMaterial grip = Mat::Leather;
    qreal length = 34;     // from pommel to tip along the diagonal
    qreal halfWidth = 2;   // half the blade's width
    QPointF hilt{4, 28};   // pommel end; the blade points to the top right
    QPointF tip{28, 4};
};
void Sword(CIconCanvas& c, const SSword& s);
// Dots along the blade of the sword last drawn with Sword().
void SwordStars(CIconCanvas& c, const SSword& s, int count, const QColor& colour);

void Sabre(CIconCanvas& c, const SMaterial& blade, const SMaterial& guard, qreal breadth, bool ringPommel);
void Spear(CIconCanvas& c, const SMaterial& shaft, const SMaterial& head, qreal length, qreal headHalfWidth,
           const QColor& tassel);
void Glaive(CIconCanvas& c, const SMaterial& shaft, const SMaterial& blade, const SMaterial& accent);
void SnakeSpear(CIconCanvas& c, const SMaterial& shaft, const SMaterial& head, const QColor& tassel);
void Halberd(CIconCanvas& c, const SMaterial& shaft, const SMaterial& head, const SMaterial& accent);
void Bow(CIconCanvas& c, const SMaterial& limb, const SMaterial& grip, qreal reach, qreal limbWidth,
         const QColor* tips);
void Club(CIconCanvas& c, const SMaterial& head, const SMaterial& handle, int studs, bool spikes);
void Sling(CIconCanvas& c, const SMaterial& frame, const QColor& band);
void FoldingFan(CIconCanvas& c, const SMaterial& paper, const SMaterial& ribs, bool flames);
void LeafFan(CIconCanvas& c);
void FeatherFan(CIconCanvas& c);
void MeteorHammer(CIconCanvas& c);
void TwinWhips(CIconCanvas& c);

// Armour and clothes
enum class EPlating { Lamellar, Mirror, Chain, Scales, Plain };
void Armour(CIconCanvas& c, const SMaterial& body, const SMaterial& trim, EPlating plating);
void Robe(CIconCanvas& c, const SMaterial& cloth, const SMaterial& trim, const QColor* pattern);

// Auxiliary items
enum class EShieldFace { Boss, Wind };
void Shield(CIconCanvas& c, const SMaterial& face, const SMaterial& rim, EShieldFace decoration);
struct SHorse {
    SMaterial coat = Mat::Wood;
    QColor mane{60, 40, 30};
    SMaterial tack = Mat::Leather;
    const SMaterial* barding = nullptr;   // armour over face and neck
    bool blaze = false;                   // white stripe down the face
};
void Horse(CIconCanvas& c, const SHorse& h);
void WindWheel(CIconCanvas& c);
void Helmet(CIconCanvas& c, const SMaterial& shell, const SMaterial& trim, const QColor& plume);
void ClothCap(CIconCanvas& c, const SMaterial& cloth);
void FormalCap(CIconCanvas& c);
void ScholarHat(CIconCanvas& c, const SMaterial& cloth, const SMaterial& band);
void Glove(CIconCanvas& c, const SMaterial& hand, const SMaterial& cuff, bool studs);
void Book(CIconCanvas& c, const SMaterial& cover);
void BambooSlips(CIconCanvas& c, const QColor& cord);
void BeanBag(CIconCanvas& c);
void ImperialSeal(CIconCanvas& c);
void Orb(CIconCanvas& c, const SMaterial& gem);
}   // namespace Shape
