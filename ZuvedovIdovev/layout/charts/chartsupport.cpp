#include "ZuvedovIdovev/layout/charts/chartsupport.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

QString trimSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QList<QString> labelLines(const QString &label)
{
    static const QRegularExpression breakTag(QStringLiteral("<br\\b[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString text = label;
    if (breakTag.isValid())
        text.replace(breakTag, QStringLiteral("\n"));
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    QList<QString> lines;
    for (const QString &piece : text.split(u'\n')) {
        QString line = trimSpacesAndTabs(piece);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

QString singleLineLabel(const QString &label)
{
    const QList<QString> lines = labelLines(label);
    if (lines.isEmpty())
        return trimSpacesAndTabs(label);
    return lines.join(u' ');
}

namespace {

// The ends of the user-perceived characters of `text`, in order; the last is its size.
QList<qsizetype> characterEnds(const QString &text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.append(at);
    return ends;
}

// One line of text (no breaks of its own) wrapped between words. The search for the longest
// piece of a long word gallops, so a word of n characters costs about n log n in measuring.
void wrapLine(const QString &line, double fontSize, double width, const TextMeasure &measure,
              QList<QString> &lines)
{
    const auto fits = [&](const QString &candidate) {
        return measure(candidate, fontSize).width() <= width;
    };
    // Most lines fit whole: one measure settles them.
    if (line.isEmpty() || fits(line)) {
        if (!line.isEmpty())
            lines.append(line);
        return;
    }
    QString current;
    for (const QString &word : line.split(u' ', Qt::SkipEmptyParts)) {
        if (!current.isEmpty()) {
            const QString candidate = current + u' ' + word;
            if (fits(candidate)) {
                current = candidate;
                continue;
            }
            lines.append(current);
            current.clear();
        }
        if (fits(word)) {
            current = word;
            continue;
        }
        const QList<qsizetype> ends = characterEnds(word);
        const qsizetype n = ends.size();
        qsizetype start = 0;
        for (qsizetype first = 0; first < n;) {
            const auto fitsTo = [&](qsizetype k) { return fits(word.mid(start, ends[k] - start)); };
            qsizetype fitting = first; // one character is taken even when it does not fit
            qsizetype step = 1;
            qsizetype probe = first + 1;
            while (probe < n && fitsTo(probe)) {
                fitting = probe;
                step *= 2;
                probe = fitting + step;
            }
            qsizetype tooLong = std::min(probe, n);
            while (tooLong - fitting > 1) {
                const qsizetype middle = fitting + (tooLong - fitting) / 2;
                (fitsTo(middle) ? fitting : tooLong) = middle;
            }
            const QString piece = word.mid(start, ends[fitting] - start);
            start = ends[fitting];
            first = fitting + 1;
            if (first < n)
                lines.append(piece);
            else
                current = piece;
        }
    }
    if (!current.isEmpty())
        lines.append(current);
}

} // namespace

QList<QString> fittedLines(const QString &label, double fontSize, double width,
                           const TextMeasure &measure)
{
    QList<QString> lines;
    const QList<QString> own = labelHasLineBreaks(label) ? labelLines(label)
                                                         : QList<QString>{trimSpacesAndTabs(label)};
    for (const QString &line : own)
        wrapLine(line, fontSize, width, measure, lines);
    return lines;
}

bool labelHasLineBreaks(const QString &label)
{
    if (label.contains(QStringLiteral("<br"), Qt::CaseInsensitive)
        || label.contains(QStringLiteral("\\n")))
        return true;
    for (QChar c : label) {
        switch (c.unicode()) {
        case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x85: case 0x2028: case 0x2029:
            return true;
        default: break;
        }
    }
    return false;
}

QList<QPointF> nodeOutlinePolygon(Flowchart::NodeShape shape, const QRectF &frame)
{
    using Shape = Flowchart::NodeShape;
    const QRectF r = frame.normalized();
    const double f = std::min(0.5 * r.height(), 0.22 * r.width());
    const double minX = r.left(), maxX = r.right(), minY = r.top(), maxY = r.bottom();
    switch (shape) {
    case Shape::parallelogram: return {{minX + f, minY}, {maxX, minY}, {maxX - f, maxY}, {minX, maxY}};
    case Shape::parallelogramAlt: return {{minX, minY}, {maxX - f, minY}, {maxX, maxY}, {minX + f, maxY}};
    case Shape::trapezoid: return {{minX + f, minY}, {maxX - f, minY}, {maxX, maxY}, {minX, maxY}};
    case Shape::trapezoidAlt: return {{minX, minY}, {maxX, minY}, {maxX - f, maxY}, {minX + f, maxY}};
    case Shape::asymmetric:
        return {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}, {minX + f, r.center().y()}};
    default: return {};
    }
}

double doubledRunTolerance(const QList<QPointF> &a, const QList<QPointF> &b)
{
    if (a.isEmpty() || b.isEmpty())
        return 8;
    for (const QPointF &p : {a.first(), a.last()})
        for (const QPointF &q : {b.first(), b.last()})
            if (std::hypot(p.x() - q.x(), p.y() - q.y()) < 1)
                return 8;
    return 0.5;
}

QSet<qsizetype> backEdgeIndices(const QList<QString> &ids,
                                const QList<IdPair> &pairs)
{
    QHash<QString, QList<qsizetype>> outgoing;
    for (qsizetype i = 0; i < pairs.size(); ++i)
        outgoing[pairs[i].first].append(i);
    enum class Mark { onPath, done };
    QHash<QString, Mark> marks;
    QSet<qsizetype> back;
    // An explicit stack: deep chains of a large diagram must not exhaust the call stack.
    struct Frame
    {
        QString vertex;
        qsizetype next = 0;
    };
    for (const QString &root : ids) {
        if (marks.contains(root))
            continue;
        QList<Frame> stack{{root, 0}};
        marks.insert(root, Mark::onPath);
        while (!stack.isEmpty()) {
            Frame &top = stack.last();
            const auto found = outgoing.constFind(top.vertex);
            if (found == outgoing.cend() || top.next >= found->size()) {
                marks.insert(top.vertex, Mark::done);
                stack.removeLast();
                continue;
            }
            const qsizetype pairIndex = found->at(top.next++);
            const QString &to = pairs[pairIndex].second;
            const auto mark = marks.constFind(to);
            if (mark == marks.cend()) {
                marks.insert(to, Mark::onPath);
                stack.append({to, 0});
            } else if (*mark == Mark::onPath) {
                back.insert(pairIndex);
            }
        }
    }
    return back;
}

QList<QPointF> tidyPolyline(const QList<QPointF> &points)
{
    if (points.size() < 3)
        return points;
    const auto near = [](double a, double b) { return std::abs(a - b) <= 0.5; };
    QList<QPointF> kept{points.first()};
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        const QPointF &last = kept.last();
        const QPointF &point = points[i];
        const QPointF &next = points[i + 1];
        if (near(point.x(), last.x()) && near(point.y(), last.y()))
            continue;
        if ((near(point.x(), last.x()) && near(point.x(), next.x()))
            || (near(point.y(), last.y()) && near(point.y(), next.y())))
            continue;
        kept.append(point);
    }
    kept.append(points.last());
    return kept;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine

