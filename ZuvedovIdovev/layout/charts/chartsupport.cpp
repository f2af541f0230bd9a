#include "ZuvedovIdovev/layout/charts/chartsupport.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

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

