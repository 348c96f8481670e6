#pragma once

#include "Palette.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <initializer_list>

// A square icon drawn in design units: whatever its pixel size, the icon is
// 32 units wide, so one drawing serves 16, 32 and 48 pixel icons. Drawing is
// aliased (hard pixel edges); Finish() adds a dark outline around every shape
// and fills the background either with the transparent key or with alpha 0.
//
// An optional axis lets long things (blades, shafts) be drawn as if upright:
// At(along, across) maps a point measured along the axis and across it.
class CIconCanvas {
public:
    explicit CIconCanvas(int pixelSize);

    CIconCanvas(const CIconCanvas&) = delete;
    CIconCanvas& operator=(const CIconCanvas&) = delete;

    // Below 32 pixels, fine details are left out because they would only blur.
    bool IsSmall() const { return m_size < 32; }
    QPainter& Painter() { return m_painter; }

    void Rect(qreal x, qreal y, qreal w, qreal h, const QColor& colour);
    void Ellipse(qreal cx, qreal cy, qreal rx, qreal ry, const QColor& colour);
    void Poly(std::initializer_list<QPointF> points, const QColor& colour);
    void FillPath(const QPainterPath& path, const QColor& colour);
    void Line(QPointF a, QPointF b, qreal width, const QColor& colour);
    void StrokePath(const QPainterPath& path, qreal width, const QColor& colour);
    // Cuts a hole back to the background.
    void ClearPoly(std::initializer_list<QPointF> points);

    void SetAxis(QPointF from, QPointF to);
    qreal AxisLength() const { return m_axisLength; }
    QPointF At(qreal along, qreal across) const;
    // A polygon whose points are given as (along, across) pairs.
    void AxisPoly(std::initializer_list<QPointF> alongAcross, const QColor& colour);
    // A band of the axis from `from` to `to`, `halfWidth` to each side.
    void AxisBand(qreal from, qreal to, qreal halfWidth, const QColor& colour);
    void AxisDot(qreal along, qreal across, qreal radius, const QColor& colour);

    // The gold sparkle that marks a treasure.
    void TreasureMark(qreal cx = 5, qreal cy = 5);

    // Ends drawing. With `keyed`, the background becomes opaque TransparentKey
    // (RGB32 image); otherwise it stays fully transparent (ARGB32 image).
    QImage Finish(bool keyed);

private:
    int m_size;
    QImage m_image;
    QPainter m_painter;
    QPointF m_axisOrigin;
    QPointF m_axisDir{1, 0};
    QPointF m_axisNormal{0, 1};
    qreal m_axisLength = 32;
};
