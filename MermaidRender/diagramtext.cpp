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
#include <QtGui/QTextLayout>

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

// One stretch of a line drawn in one font; positions are from the line's start.
struct GlyphStretch
{
    QRawFont font;
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

struct LineGlyphs
{
    QList<GlyphStretch> stretches;
    double width = 0;
    double ascent = 0;
    double descent = 0;
};

// A font installed on the system that has `ucs4`, at 100 px, chosen the way the desktop's own
// text layout falls back from `family`; invalid when none has it. Kept per thread, as the fonts.
QRawFont fallbackFont(const QString &family, double weight, char32_t ucs4)
{
    thread_local QHash<QString, QRawFont> found;
    const QString key = family + u'|' + numberKey(weight) + u'|' + QString::number(quint32(ucs4));
    if (auto it = found.constFind(key); it != found.constEnd())
        return *it;
    if (found.size() >= 4096) // text of many distinct characters keeps the record bounded
        found.clear();
    QRawFont chosen;
    QFont font(family);
    font.setWeight(qtWeight(weight));
    font.setPixelSize(100);
    font.setStyleStrategy(QFont::PreferOutline);
    QTextLayout layout(QString::fromUcs4(&ucs4, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        if (raw.isValid() && raw.supportsCharacter(ucs4)) {
            chosen = raw;
            break;
        }
    }
    if (!chosen.isValid()) {
        // The layout's fallback list may leave out families fontconfig does not rank for the
        // script; any installed family that has the character will do.
        for (const QString &other : QFontDatabase::families()) {
            const QRawFont raw = rawFont(other, weight, 100);
            if (raw.isValid() && raw.supportsCharacter(ucs4)) {
                chosen = raw;
                break;
            }
        }
    }
    found.insert(key, chosen);
    return chosen;
}

QRawFont sized(const QRawFont &base, double size)
{
    const QString key = u"fallback|"_qs + base.familyName() + u'|' + base.styleName() + u'|'
        + QString::number(base.weight()) + u'|' + numberKey(size);
    auto &cache = fontCache();
    if (QRawFont *hit = cache.object(key))
        return *hit;
    QRawFont raw = base;
    raw.setPixelSize(size > 0 ? size : 0.01);
    cache.insert(key, new QRawFont(raw));
    return raw;
}

bool sameFont(const QRawFont &a, const QRawFont &b)
{
    return a == b || (a.familyName() == b.familyName() && a.styleName() == b.styleName()
                      && a.weight() == b.weight() && a.pixelSize() == b.pixelSize());
}

void appendStretch(LineGlyphs &out, const QRawFont &font, QList<quint32> glyphs)
{
    GlyphStretch stretch;
    stretch.font = font;
    stretch.glyphs = std::move(glyphs);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(stretch.glyphs, QRawFont::KernedAdvances);
    stretch.positions.reserve(advances.size());
    for (const QPointF &a : advances) {
        stretch.positions.append(QPointF(out.width, 0));
        out.width += a.x();
    }
    const bool first = out.stretches.isEmpty();
    out.ascent = first ? font.ascent() : std::max(out.ascent, font.ascent());
    out.descent = first ? font.descent() : std::max(out.descent, font.descent());
    out.stretches.append(std::move(stretch));
}

bool keepsWithNeighbour(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

// The line in `font`, with each character it lacks taken from a font that has it. Text the
// font covers is one stretch, exactly as the font alone lays it out.
LineGlyphs layOut(const QRawFont &font, const QString &text, double weight)
{
    LineGlyphs out;
    QList<quint32> glyphs = font.glyphIndexesForString(text);
    // Glyph 0 is the font's missing-character box.
    if (!glyphs.contains(0u)) {
        appendStretch(out, font, std::move(glyphs));
        return out;
    }
    const QList<uint> points = text.toUcs4();
    if (glyphs.size() != points.size()) {
        appendStretch(out, font, std::move(glyphs));
        return out;
    }
    // Stretches of consecutive characters that share a font.
    QRawFont current;
    QString pending;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        QRawFont wanted = font;
        const QChar::Category category = QChar::category(c);
        if (glyphs[i] == 0 && category != QChar::Other_Control && category != QChar::Other_NotAssigned
            && category != QChar::Other_Surrogate) {
            if (keepsWithNeighbour(c) && current.isValid() && current.supportsCharacter(c))
                wanted = current;
            else if (const QRawFont base = fallbackFont(font.familyName(), weight, c); base.isValid())
                wanted = sized(base, font.pixelSize());
        }
        if (!pending.isEmpty() && !sameFont(wanted, current)) {
            appendStretch(out, current, current.glyphIndexesForString(pending));
            pending.clear();
        }
        current = wanted;
        pending += QString::fromUcs4(&c, 1);
    }
    if (!pending.isEmpty())
        appendStretch(out, current, current.glyphIndexesForString(pending));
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
    if (f.isValid()) {
        const LineGlyphs line = layOut(f, text, weight);
        measured = QSizeF(line.width, line.ascent + line.descent);
    }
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
    const LineGlyphs line = layOut(f, text, weight);
    const QPointF origin(cx - line.width / 2, cy + (line.ascent - line.descent) / 2);
    painter.save();
    painter.setPen(QPen(color));
    for (const GlyphStretch &stretch : line.stretches) {
        QGlyphRun run;
        run.setRawFont(stretch.font);
        run.setGlyphIndexes(stretch.glyphs);
        run.setPositions(stretch.positions);
        painter.drawGlyphRun(origin, run);
    }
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
