#include "NoteEditor/blockviews/textheightestimator.h"

#include "NoteEditor/blockviews/textblockrenderer.h"
#include "NoteEditor/editor/editorstyle.h"

#include <QtGui/QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace NoteEditor {

TextHeightEstimator::TextHeightEstimator(TextBlockRenderer &renderer, double wrapSlack,
                                         QHash<QString, double> lineAdvances)
    : m_renderer(renderer), m_wrapSlack(wrapSlack), m_lineAdvances(std::move(lineAdvances))
{
}

double TextHeightEstimator::advance(BlockKind kind)
{
    const QFont &font = EditorStyle::textStyle(kind).font;
    const QString key = font.key();
    auto it = m_lineAdvances.find(key);
    if (it == m_lineAdvances.end()) {
        // A sample of ordinary prose gives a fairer average than the font's own figure.
        static const QString sample = QStringLiteral(
            "The quick brown fox jumps over the lazy dog, then rests a while in the shade.");
        const double average = QFontMetricsF(font).horizontalAdvance(sample) / sample.size();
        it = m_lineAdvances.insert(key, std::max(average, 1.0));
    }
    return *it;
}

double TextHeightEstimator::usedHeight(const AttributedText &text, BlockKind kind,
                                       double textWidth)
{
    const double lineHeight = EditorStyle::textStyle(kind).lineHeight;
    const double perChar = advance(kind);
    const double width = std::max(textWidth, 1.0);
    qsizetype lines = 0;
    for (const auto &paragraph : QStringView(text.string()).split(u'\n')) {
        const double needed = paragraph.size() * perChar * m_wrapSlack;
        lines += std::max<qsizetype>(1, qsizetype(std::ceil(needed / width)));
    }
    return std::max<double>(1, lines) * lineHeight;
}

double TextHeightEstimator::height(const AttributedText &text, BlockKind kind, int indent,
                                   double width)
{
    const EditorStyle::Metrics &metrics = EditorStyle::textStyle(kind);
    const double textWidth = width - TextBlockRenderer::textLeft(kind, indent)
                             - TextBlockRenderer::textRightInset(kind);
    return metrics.top + usedHeight(text, kind, std::max(textWidth, 40.0)) + metrics.bottom;
}

} // namespace NoteEditor
