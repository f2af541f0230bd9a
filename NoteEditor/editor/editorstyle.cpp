#include "NoteEditor/editor/editorstyle.h"

#include "NoteEditor/chrome/drawingappearance.h"

#include <QtCore/QHash>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace NoteEditor {

namespace {

bool dark()
{
    return DrawingAppearance::isDark(DrawingAppearance::current());
}

EditorStyle::Metrics makeMetrics(BlockKind kind)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    double size = 15;
    double top = 3;
    double bottom = 3;
    QFont::Weight weight = QFont::Normal;
    switch (kind) {
    case BlockKind::title:
        size = 22;
        weight = QFont::Bold;
        top = 4;
        bottom = 8;
        break;
    case BlockKind::heading1:
        size = 24;
        weight = QFont::DemiBold;
        top = 14;
        bottom = 4;
        break;
    case BlockKind::heading2:
        size = 20;
        weight = QFont::DemiBold;
        top = 10;
        bottom = 4;
        break;
    case BlockKind::heading3:
        size = 17;
        weight = QFont::DemiBold;
        top = 8;
        bottom = 4;
        break;
    case BlockKind::code:
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        size = 13;
        // The code card's header (language label) sits above the text.
        top = 44;
        bottom = 18;
        break;
    default:
        break;
    }
    font.setPointSizeF(size);
    font.setWeight(weight);
    EditorStyle::Metrics metrics;
    metrics.font = font;
    const QFontMetricsF fm(font);
    metrics.lineHeight = std::ceil(fm.height() * (kind == BlockKind::code ? 1.35 : 1.4));
    metrics.top = top;
    metrics.bottom = bottom;
    metrics.color = kind == BlockKind::quote ? EditorStyle::quoteColor() : EditorStyle::textColor();
    return metrics;
}

} // namespace

const EditorStyle::Metrics &EditorStyle::textStyle(BlockKind kind)
{
    static QHash<int, Metrics> cache;
    auto it = cache.find(int(kind));
    if (it == cache.end())
        it = cache.insert(int(kind), makeMetrics(kind));
    return *it;
}

double EditorStyle::baselineOffset(BlockKind kind)
{
    static QHash<int, double> cache;
    auto it = cache.find(int(kind));
    if (it == cache.end()) {
        const Metrics &m = textStyle(kind);
        const QFontMetricsF fm(m.font);
        it = cache.insert(int(kind), std::floor((m.lineHeight - (fm.ascent() + fm.descent())) * 0.5));
    }
    return *it;
}

QColor EditorStyle::border()
{
    return dark() ? QColor(255, 255, 255, 36) : QColor(0, 0, 0, 28);
}

QColor EditorStyle::cardFill()
{
    return dark() ? QColor(255, 255, 255, 10) : cardBackground();
}

QColor EditorStyle::cardBackground()
{
    return dark() ? QColor(0x26, 0x27, 0x2A) : QColor(Qt::white);
}

QColor EditorStyle::secondaryLabel()
{
    return dark() ? QColor(255, 255, 255, 140) : QColor(0, 0, 0, 128);
}

QColor EditorStyle::tertiaryLabel()
{
    return dark() ? QColor(255, 255, 255, 64) : QColor(0, 0, 0, 66);
}

QColor EditorStyle::quaternaryLabel()
{
    return dark() ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 26);
}

QColor EditorStyle::textColor()
{
    return dark() ? QColor(0xE6, 0xE7, 0xE9) : QColor(0x1F, 0x22, 0x25);
}

QColor EditorStyle::quoteColor()
{
    return dark() ? QColor(0xA4, 0xA8, 0xAD) : QColor(0x6B, 0x70, 0x75);
}

void EditorStyle::drawToggleChevron(QPainter *painter, bool expanded, const QRectF &rect)
{
    if (!painter || !painter->isActive())
        return;
    const double side = 7;
    QPainterPath path;
    // A right-pointing triangle around the origin; turned a quarter clockwise when expanded.
    path.moveTo(-side * 0.45, -side * 0.6);
    path.lineTo(side * 0.6, 0);
    path.lineTo(-side * 0.45, side * 0.6);
    path.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.center());
    if (expanded)
        painter->rotate(90);
    painter->setPen(Qt::NoPen);
    painter->setBrush(secondaryLabel());
    painter->drawPath(path);
    painter->restore();
}

} // namespace NoteEditor
