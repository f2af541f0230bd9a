#include "NoteEditor/blockviews/textblockrenderer.h"

#include "NoteEditor/document/highlightcolor.h"
#include "NoteEditor/editor/editorstyle.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextOption>

#include <algorithm>
#include <cmath>

namespace NoteEditor {

namespace {

bool hasMarker(BlockKind kind)
{
    return kind == BlockKind::bullet || kind == BlockKind::numbered
           || kind == BlockKind::checklist || kind == BlockKind::toggle;
}

QString displayString(const QString &string)
{
    QString display = string;
    display.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return display;
}

} // namespace

double TextBlockRenderer::textLeft(BlockKind kind, int indent)
{
    const double x = indent * EditorStyle::indentWidth;
    if (hasMarker(kind))
        return x + 26;
    if (kind == BlockKind::quote || kind == BlockKind::code)
        return x + 16;
    return x;
}

double TextBlockRenderer::textRightInset(BlockKind kind)
{
    return kind == BlockKind::code ? 16 : 0;
}

QList<QTextLayout::FormatRange> TextBlockRenderer::formats(const AttributedText &text,
                                                          BlockKind kind, bool checked,
                                                          const QColor &accent)
{
    QList<QTextLayout::FormatRange> ranges;
    const EditorStyle::Metrics &metrics = EditorStyle::textStyle(kind);
    const QColor base = kind == BlockKind::quote || (kind == BlockKind::checklist && checked)
                            ? EditorStyle::quoteColor()
                            : EditorStyle::textColor();
    for (const auto &run : text.runs()) {
        QTextCharFormat format;
        QFont font = metrics.font;
        if (run.styles.bold)
            font.setWeight(QFont::Bold);
        if (run.styles.italic)
            font.setItalic(true);
        format.setFont(font);
        format.setForeground(base);
        if (run.styles.underline)
            format.setFontUnderline(true);
        if (run.styles.strike || (kind == BlockKind::checklist && checked))
            format.setFontStrikeOut(true);
        if (run.styles.highlight) {
            if (const auto color = highlightColorFromRawValue(*run.styles.highlight)) {
                QColor fill = highlightColorBaseColor(*color);
                format.setForeground(fill);
                fill.setAlphaF(0.12f);
                format.setBackground(fill);
            }
        }
        if (run.styles.link) {
            format.setForeground(accent.isValid() ? accent : QColor(0x0F, 0x54, 0x92));
            format.setFontUnderline(true);
        }
        QTextLayout::FormatRange range;
        range.start = int(run.start);
        range.length = int(run.length);
        range.format = format;
        ranges.append(range);
    }
    return ranges;
}

void TextBlockRenderer::layoutLines(QTextLayout &layout, double textWidth, double lineHeight)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(textWidth, 1.0));
        const double step = std::max(lineHeight, std::ceil(line.height()));
        line.setPosition(QPointF(0, y + (step - line.height()) / 2));
        y += step;
    }
    layout.endLayout();
}

double TextBlockRenderer::usedHeight(const AttributedText &text, BlockKind kind, double textWidth)
{
    const EditorStyle::Metrics &metrics = EditorStyle::textStyle(kind);
    if (text.isEmpty())
        return metrics.lineHeight;
    QTextLayout layout(displayString(text.string()), metrics.font);
    layout.setFormats(formats(text, kind, false, {}));
    layoutLines(layout, textWidth, metrics.lineHeight);
    double bottom = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        bottom = std::max(bottom, line.y() + line.height());
    }
    return std::max(metrics.lineHeight, std::ceil(bottom));
}

double TextBlockRenderer::height(const AttributedText &text, BlockKind kind, int indent,
                                 double width)
{
    const EditorStyle::Metrics &metrics = EditorStyle::textStyle(kind);
    const double textWidth = width - textLeft(kind, indent) - textRightInset(kind);
    return metrics.top + usedHeight(text, kind, std::max(textWidth, 40.0)) + metrics.bottom;
}

void TextBlockRenderer::draw(QPainter *painter, const TextBlockAppearance &a)
{
    if (!painter || !painter->isActive())
        return;
    DrawingAppearance::perform(a.appearance, [&] {
        const EditorStyle::Metrics &metrics = EditorStyle::textStyle(a.kind);
        const double left = textLeft(a.kind, a.indent);
        const double textWidth = std::max(a.width - left - textRightInset(a.kind), 40.0);
        const double x0 = a.indent * EditorStyle::indentWidth;
        const QFontMetricsF fm(metrics.font);
        const double baseline = metrics.top + (metrics.lineHeight - fm.height()) / 2 + fm.ascent();

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);

        // Marker of the first line.
        painter->setFont(metrics.font);
        painter->setPen(EditorStyle::textColor());
        switch (a.kind) {
        case BlockKind::bullet: {
            const double r = 2.75;
            const QPointF centre(x0 + 9, baseline - fm.xHeight() / 2);
            painter->setPen(Qt::NoPen);
            painter->setBrush(EditorStyle::textColor());
            painter->drawEllipse(centre, r, r);
            break;
        }
        case BlockKind::numbered: {
            const QString number = QString::number(a.listNumber.value_or(1)) + QLatin1Char('.');
            const double w = fm.horizontalAdvance(number);
            painter->drawText(QPointF(left - 6 - w, baseline), number);
            break;
        }
        case BlockKind::checklist: {
            const QRectF box(x0 + 0.5 + 2, baseline - fm.capHeight() / 2 - 6.5, 13, 13);
            if (a.checked) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(a.accent.isValid() ? a.accent : QColor(0x00, 0x7A, 0xFF));
                painter->drawRoundedRect(box, 3.5, 3.5);
                QPen tick(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
                painter->setPen(tick);
                painter->setBrush(Qt::NoBrush);
                painter->drawPolyline(QList<QPointF>{box.topLeft() + QPointF(3.2, 6.8),
                                                     box.topLeft() + QPointF(5.6, 9.2),
                                                     box.topLeft() + QPointF(10, 4)});
            } else {
                painter->setPen(QPen(EditorStyle::secondaryLabel(), 1.2));
                painter->setBrush(Qt::NoBrush);
                painter->drawRoundedRect(box, 3.5, 3.5);
            }
            break;
        }
        case BlockKind::quote: {
            painter->setPen(Qt::NoPen);
            painter->setBrush(EditorStyle::border());
            painter->drawRoundedRect(QRectF(x0 + 2, metrics.top, 3, std::max(metrics.lineHeight,
                                                                              a.height - metrics.top - metrics.bottom)),
                                     1.5, 1.5);
            break;
        }
        default:
            break;
        }

        if (a.text.isEmpty()) {
            if (!a.placeholder.isEmpty()) {
                painter->setFont(metrics.font);
                painter->setPen(EditorStyle::tertiaryLabel());
                painter->drawText(QPointF(left, baseline), a.placeholder);
            }
        } else {
            QTextLayout layout(displayString(a.text.string()), metrics.font);
            layout.setFormats(formats(a.text, a.kind, a.checked, a.accent));
            layoutLines(layout, textWidth, metrics.lineHeight);
            painter->setPen(a.kind == BlockKind::quote ? EditorStyle::quoteColor()
                                                       : EditorStyle::textColor());
            layout.draw(painter, QPointF(left, metrics.top));
        }
        painter->restore();
    });
}

} // namespace NoteEditor
