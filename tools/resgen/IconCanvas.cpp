/*
 * Implements the canvas. Drawing calls paint through one QPainter scaled from 32 design units to
 * the pixel size, and the axis helpers turn along/across pairs into canvas points before filling.
 * Finish ends the painter, then adds the outline and optionally keys the background, so it must be
 * the last call.
 */
#include "IconCanvas.h"

#include <QPolygonF>

#include <cmath>
#include <vector>

namespace {
const QColor OutlineInk{26, 18, 24};

// A per-channel linear blend from a (t = 0) to b (t = 1), rounded; alpha is not carried over, so
// the result is opaque.
QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgb(int(std::lround(a.red() + (b.red() - a.red()) * t)),
                           int(std::lround(a.green() + (b.green() - a.green()) * t)),
                           int(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
}
}   // namespace

CIconCanvas::CIconCanvas(int pixelSize) : m_size(pixelSize), m_image(pixelSize, pixelSize, QImage::Format_ARGB32)
{
    m_image.fill(Qt::transparent);
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // At 48 pixels the factor is 1.5, so Rect(8, 6, 16, 20) covers pixels 12 to 36 across and 9 to
    // 39 down.
    m_painter.scale(pixelSize / 32.0, pixelSize / 32.0);
    m_painter.setPen(Qt::NoPen);
}

void CIconCanvas::Rect(qreal x, qreal y, qreal w, qreal h, const QColor& colour)
{
    m_painter.fillRect(QRectF(x, y, w, h), colour);
}

void CIconCanvas::Ellipse(qreal cx, qreal cy, qreal rx, qreal ry, const QColor& colour)
{
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(colour);
    m_painter.drawEllipse(QPointF(cx, cy), rx, ry);
}

void CIconCanvas::Poly(std::initializer_list<QPointF> points, const QColor& colour)
{
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(colour);
    m_painter.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

void CIconCanvas::FillPath(const QPainterPath& path, const QColor& colour)
{
    m_painter.fillPath(path, colour);
}

void CIconCanvas::Line(QPointF a, QPointF b, qreal width, const QColor& colour)
{
    m_painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    m_painter.drawLine(a, b);
    m_painter.setPen(Qt::NoPen);
}

void CIconCanvas::StrokePath(const QPainterPath& path, qreal width, const QColor& colour)
{
    m_painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(path);
    m_painter.setPen(Qt::NoPen);
}

void CIconCanvas::ClearPoly(std::initializer_list<QPointF> points)
{
    // Clear mode sets covered pixels to alpha 0 whatever the brush, so black is only a
    // placeholder; Finish then treats the hole as background and outlines its edges.
    m_painter.setCompositionMode(QPainter::CompositionMode_Clear);
    Poly(points, Qt::black);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void CIconCanvas::SetAxis(QPointF from, QPointF to)
{
    const QPointF d = to - from;
    m_axisLength = std::hypot(d.x(), d.y());
    m_axisOrigin = from;
    // The direction has unit length and the normal is the direction turned a quarter turn. From
    // (5, 28) to (28, 5): length about 32.5, direction (0.707, -0.707), normal (0.707, 0.707), and
    // At(10, 2) is about (13.5, 22.3).
    m_axisDir = d / m_axisLength;
    m_axisNormal = QPointF(-m_axisDir.y(), m_axisDir.x());
}

QPointF CIconCanvas::At(qreal along, qreal across) const
{
    // With the default fields At(along, across) is just the point (along, across), and an axis
    // once set stays for later calls.
    return m_axisOrigin + m_axisDir * along + m_axisNormal * across;
}

void CIconCanvas::AxisPoly(std::initializer_list<QPointF> alongAcross, const QColor& colour)
{
    QPolygonF polygon;
    for (const QPointF& p : alongAcross)
        polygon << At(p.x(), p.y());
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(colour);
    m_painter.drawPolygon(polygon);
}

void CIconCanvas::AxisBand(qreal from, qreal to, qreal halfWidth, const QColor& colour)
{
    AxisPoly({{from, -halfWidth}, {to, -halfWidth}, {to, halfWidth}, {from, halfWidth}}, colour);
}

void CIconCanvas::AxisDot(qreal along, qreal across, qreal radius, const QColor& colour)
{
    const QPointF c = At(along, across);
    Ellipse(c.x(), c.y(), radius, radius, colour);
}

void CIconCanvas::TreasureMark(qreal cx, qreal cy)
{
    // A four-pointed star; on small icons it shrinks to a plus of single pixels.
    const qreal arm = IsSmall() ? 3 : 4;
    const qreal w = IsSmall() ? 1 : 1;
    // The eight points alternate between arm tips and inner corners set w units off the centre
    // diagonally; at the default (5, 5) on a large icon the star spans 1 to 9 both ways.
    Poly({{cx - arm, cy},
          {cx - w, cy - w},
          {cx, cy - arm},
          {cx + w, cy - w},
          {cx + arm, cy},
          {cx + w, cy + w},
          {cx, cy + arm},
          {cx - w, cy + w}},
         Mat::Gold.base);
    Rect(cx - 1, cy - 1, 2, 2, Mat::Gold.light);
}

QImage CIconCanvas::Finish(bool keyed)
{
    m_painter.end();

    // Outline: every empty pixel touching a drawn one (4-neighbourhood) takes
    // a dark ink tinted by that neighbour.
    const int n = m_size;
    // Outline colours collect in a separate buffer, so new outline pixels do not count as drawn
    // during the scan, which would otherwise thicken the outline.
    std::vector<QRgb> outline(size_t(n) * n, 0);
    auto opaque = [&](int x, int y) { return x >= 0 && y >= 0 && x < n && y < n && qAlpha(m_image.pixel(x, y)) != 0; };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (opaque(x, y))
                continue;
            const int dx[] = {-1, 1, 0, 0};
            const int dy[] = {0, 0, -1, 1};
            int darkest = 256 * 3;
            QColor ink;
            for (int k = 0; k < 4; ++k) {
                if (!opaque(x + dx[k], y + dy[k]))
                    continue;
                const QColor c(m_image.pixel(x + dx[k], y + dy[k]));
                const int sum = c.red() + c.green() + c.blue();
                // The darkest neighbour by channel sum wins, and on a tie the first in the order
                // left, right, up, down is kept. A neighbour of (200, 100, 50) gives the ink (64,
                // 36, 30).
                if (sum < darkest) {
                    darkest = sum;
                    ink = Mix(c, OutlineInk, 0.78);
                }
            }
            if (ink.isValid())
                outline[size_t(y) * n + x] = ink.rgb();
        }
    }
    // Zero marks a pixel with no outline; a stored ink always has alpha 255, so it is never zero.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (outline[size_t(y) * n + x] != 0)
                m_image.setPixel(x, y, outline[size_t(y) * n + x]);

    if (!keyed)
        return m_image;

    QImage out(n, n, QImage::Format_RGB32);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const QRgb p = m_image.pixel(x, y);
            // Drawn pixels are forced to full alpha; pixels at alpha 0, cleared holes included,
            // take the key colour.
            out.setPixel(x, y, qAlpha(p) == 0 ? TransparentKey.rgb() : (p | 0xFF000000u));
        }
    return out;
}
