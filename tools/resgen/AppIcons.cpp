/*
 * Paints the main-window and about-box icons, each on a fresh CIconCanvas, and finishes them
 * unkeyed, so the background stays at alpha 0 instead of taking the key colour.
 */
#include "AppIcons.h"

#include "IconCanvas.h"
#include "ItemShapes.h"

QImage DrawAppIcon(int pixelSize)
{
    CIconCanvas c(pixelSize);
    // The spear goes down first so the sword lies across it; the sword's hilt sits low right and
    // its tip high left.
    Shape::Spear(c, Mat::Wood, Mat::Iron, 36, 3, QColor(214, 48, 44));
    Shape::Sword(c, {.blade = Mat::Silver,
                     .guard = Mat::Gold,
                     .grip = Mat::Navy,
                     .length = 33,
                     .halfWidth = 2.5,
                     .hilt = {28, 29},
                     .tip = {4, 5}});
    // The shield is drawn back to front: each smaller ellipse leaves a ring of the one before,
    // then come a highlight up-left and a gold centre.
    c.Ellipse(16, 20, 7.5, 7.5, Mat::Gold.dark);
    c.Ellipse(16, 20, 6.5, 6.5, Mat::Gold.base);
    c.Ellipse(16, 20, 5, 5, Mat::Red.base);
    c.Ellipse(15, 19, 2.5, 2.5, Mat::Red.light);
    c.Ellipse(16, 20, 1.8, 1.8, Mat::Gold.light);
    return c.Finish(false);
}

QImage DrawAboutIcon(int pixelSize)
{
    CIconCanvas c(pixelSize);
    c.Rect(8, 6, 16, 20, Mat::Cream.light);
    c.Rect(8, 6, 2, 20, Mat::Cream.base);
    for (qreal x : {20.0, 16.5, 13.0}) {
        c.Rect(x, 9, 1.2, 6, QColor(40, 32, 36));
        c.Rect(x, 16.5, 1.2, x > 15 ? 5 : 2.5, QColor(40, 32, 36));
    }
    c.Rect(11, 20, 4, 4, Mat::Red.base);
    c.Rect(12, 21, 2, 2, Mat::Red.light);
    for (qreal y : {3.0, 25.0}) {
        c.Rect(6, y, 20, 4, Mat::Wood.base);
        c.Rect(6, y, 20, 1.5, Mat::Wood.light);
        c.Rect(3.5, y + 0.5, 3, 3, Mat::Gold.base);
        c.Rect(25.5, y + 0.5, 3, 3, Mat::Gold.base);
    }
    return c.Finish(false);
}
