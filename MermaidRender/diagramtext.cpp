// Text of the diagram images: fonts at fractional pixel sizes, cached line measures and labels
// drawn as glyph runs centred on a point.

#include "MermaidRender/diagramrenderer.h"

#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <QtCore/QCache>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QGlyphRun>
#include <QtGui/QPainter>
#include <QtGui/QRawFont>

#include <charconv>
#include <mutex>

namespace MermaidRender {

namespace {

thread_local std::optional<QString> boundFamily;

QString numberKey(double v)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

QFont::Weight qtWeight(double weight)
{
    if (weight >= 0.62)
        return QFont::Black;
    if (weight >= 0.56)
        return QFont::ExtraBold;
    if (weight >= 0.4)
        return QFont::Bold;
    if (weight >= 0.3)
        return QFont::DemiBold;
    if (weight >= 0.23)
        return QFont::Medium;
    if (weight > -0.4)
        return QFont::Normal;
    if (weight > -0.6)
        return QFont::Light;
    if (weight > -0.8)
        return QFont::ExtraLight;
    return QFont::Thin;
}

QRawFont rawFont(const QString &family, double weight, double size)
{
    QFont font(family);
    font.setWeight(qtWeight(weight));
    font.setPixelSize(100); // the raw font is re-sized exactly below
    font.setStyleStrategy(QFont::PreferOutline);
    QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid())
        raw.setPixelSize(size > 0 ? size : 0.01);
    return raw;
}

QString systemFamily()
{
    static const QString family = [] {
        const QString f = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        return f.isEmpty() ? QStringLiteral("Sans Serif") : f;
    }();
    return family;
}

// Raw fonts are kept per thread: a render on a pool thread never shares font engines with the
// GUI thread.
QCache<QString, QRawFont> &fontCache()
{
    thread_local QCache<QString, QRawFont> cache(256);
    return cache;
}

struct MeasureCache
{
    std::mutex mutex;
    QCache<QString, QSizeF> store{8192};
};
MeasureCache &measureCache()
{
    static MeasureCache cache;
    return cache;
}

struct LineGlyphs
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    double width = 0;
};

LineGlyphs layOut(const QRawFont &font, const QString &text)
{
    LineGlyphs out;
    out.glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(out.glyphs, QRawFont::KernedAdvances);
    out.positions.reserve(advances.size());
    double x = 0;
    for (const QPointF &a : advances) {
        out.positions.append(QPointF(x, 0));
        x += a.x();
    }
    out.width = x;
    return out;
}

} // namespace

std::optional<QString> DiagramRenderer::currentFontFamily()
{
    return boundFamily;
}

DiagramRenderer::FontFamilyBinding::FontFamilyBinding(std::optional<QString> family)
    : m_previous(boundFamily)
{
    boundFamily = std::move(family);
}

DiagramRenderer::FontFamilyBinding::~FontFamilyBinding()
{
    boundFamily = std::move(m_previous);
}

double DiagramRenderer::weightTrait(const QRawFont &font)
{
    const int w = font.weight();
    if (w <= 0)
        return 0;
    // Piecewise between the desktop's named weights.
    static const std::pair<int, double> table[] = {{100, -0.8}, {200, -0.6}, {300, -0.4},
                                                   {400, 0},    {500, 0.23}, {600, 0.3},
                                                   {700, 0.4},  {800, 0.56}, {900, 0.62}};
    if (w <= table[0].first)
        return table[0].second;
    for (size_t i = 1; i < std::size(table); ++i) {
        if (w <= table[i].first) {
            const auto [w0, v0] = table[i - 1];
            const auto [w1, v1] = table[i];
            return v0 + (v1 - v0) * double(w - w0) / double(w1 - w0);
        }
    }
    return table[std::size(table) - 1].second;
}

std::optional<QRawFont> DiagramRenderer::familyFont(const QString &family, double weight, double size)
{
    QRawFont raw = rawFont(family, weight, size);
    if (!raw.isValid() || raw.familyName().compare(family, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return raw;
}

std::optional<QRawFont> DiagramRenderer::weightCheckedFamilyFont(const QString &family, double size,
                                                                 double weight)
{
    auto f = familyFont(family, weight, size);
    if (!f)
        return std::nullopt;
    if (weight == regular || !(weight < semibold) || weightTrait(*f) <= weight + 0.05)
        return f;
    if (auto plain = familyFont(family, regular, size))
        return plain;
    return f;
}

QRawFont DiagramRenderer::font(double size, double weight)
{
    const std::optional<QString> family = boundFamily;
    const QString key = family.value_or(QString()) + u'|' + numberKey(size) + u'|' + numberKey(weight);
    auto &cache = fontCache();
    if (QRawFont *hit = cache.object(key))
        return *hit;
    QRawFont chosen;
    if (family) {
        if (auto f = weightCheckedFamilyFont(*family, size, weight))
            chosen = *f;
    }
    if (!chosen.isValid())
        chosen = rawFont(systemFamily(), weight, size);
    cache.insert(key, new QRawFont(chosen));
    return chosen;
}

QSizeF DiagramRenderer::measureLine(const QString &text, double size, double weight)
{
    const QString key = boundFamily.value_or(QString()) + u'|' + numberKey(size) + u'|'
        + numberKey(weight) + u'|' + text;
    auto &cache = measureCache();
    {
        std::lock_guard lock(cache.mutex);
        if (const QSizeF *hit = cache.store.object(key))
            return *hit;
    }
    const QRawFont f = font(size, weight);
    QSizeF measured;
    if (f.isValid())
        measured = QSizeF(layOut(f, text).width, f.ascent() + f.descent());
    std::lock_guard lock(cache.mutex);
    cache.store.insert(key, new QSizeF(measured));
    return measured;
}

bool DiagramRenderer::hasLineBreak(const QString &text)
{
    if (text.contains(QLatin1String("<br"), Qt::CaseInsensitive) || text.contains(QLatin1String("\\n")))
        return true;
    for (QChar c : text) {
        switch (c.unicode()) {
        case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x85: case 0x2028: case 0x2029:
            return true;
        default:
            break;
        }
    }
    return false;
}

QStringList DiagramRenderer::brLines(const QString &text)
{
    static const QRegularExpression br(QStringLiteral("<br\\b[^>]*>"),
                                       QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\n\\x{0B}\\x{0C}\\r\\x{85}\\x{2028}\\x{2029}]"));
    QString t = text;
    t.replace(br, QStringLiteral("\n"));
    t.replace(QLatin1String("\\n"), QLatin1String("\n"));
    QStringList out;
    for (const QString &piece : t.split(breaks)) {
        qsizetype b = 0, e = piece.size();
        while (b < e && (piece[b] == u'\t' || piece[b].category() == QChar::Separator_Space))
            ++b;
        while (e > b && (piece[e - 1] == u'\t' || piece[e - 1].category() == QChar::Separator_Space))
            --e;
        if (e > b)
            out.append(piece.mid(b, e - b));
    }
    return out;
}

QSizeF DiagramRenderer::measure(const QString &text, double size, double weight)
{
    if (!hasLineBreak(text))
        return measureLine(text, size, weight);
    const QStringList lines = brLines(text);
    if (lines.isEmpty())
        return measureLine(QString(), size, weight);
    if (lines.size() == 1)
        return measureLine(lines.first(), size, weight);
    double width = 0, height = 0;
    for (const QString &line : lines) {
        const QSizeF s = measureLine(line, size, weight);
        width = std::max(width, s.width());
        height += s.height();
    }
    return QSizeF(width, height);
}

QSizeF DiagramRenderer::textSize(const QString &text, double nominalSize)
{
    return measure(text, nominalSize * ZuvedovIdovev::DiagramTextScale::current(), regular);
}

void DiagramRenderer::drawLine(const QString &text, const QColor &color, QPainter &painter,
                               double cx, double cy, double size, double weight)
{
    if (text.isEmpty())
        return;
    const QRawFont f = font(size, weight);
    if (!f.isValid())
        return;
    const LineGlyphs line = layOut(f, text);
    QGlyphRun run;
    run.setRawFont(f);
    run.setGlyphIndexes(line.glyphs);
    run.setPositions(line.positions);
    painter.save();
    painter.setPen(QPen(color));
    painter.drawGlyphRun(QPointF(cx - line.width / 2, cy + (f.ascent() - f.descent()) / 2), run);
    painter.restore();
}

void DiagramRenderer::drawText(const QString &text, const QColor &color, QPainter &painter,
                               double cx, double cy, double nominalSize, double weight)
{
    if (text.isEmpty())
        return;
    const double size = nominalSize * ZuvedovIdovev::DiagramTextScale::current();
    if (!hasLineBreak(text)) {
        drawLine(text, color, painter, cx, cy, size, weight);
        return;
    }
    const QStringList lines = brLines(text);
    if (lines.size() == 1) {
        drawLine(lines.first(), color, painter, cx, cy, size, weight);
        return;
    }
    double total = 0;
    QList<double> heights;
    for (const QString &line : lines) {
        heights.append(measureLine(line, size, weight).height());
        total += heights.last();
    }
    double y = cy - total / 2;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        drawLine(lines[i], color, painter, cx, y + heights[i] / 2, size, weight);
        y += heights[i];
    }
}

} // namespace MermaidRender
