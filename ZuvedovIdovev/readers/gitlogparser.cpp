#include "ZuvedovIdovev/readers/gitlogparser.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <functional>
#include <queue>
#include <vector>

namespace ZuvedovIdovev::GitLogParser {

namespace {

bool isGraphDrawing(QChar c)
{
    return c == u'*' || c == u'|' || c == u'/' || c == u'\\' || c == u'_' || c == u' '
        || c == u'\t';
}

bool isHash(QStringView word)
{
    if (word.size() < 7)
        return false;
    for (QChar c : word) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f')
            || (u >= u'A' && u <= u'F');
        if (!hex)
            return false;
    }
    return true;
}

// Words at runs of spaces and tabs, none empty.
QList<QStringView> words(QStringView line)
{
    QList<QStringView> result;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line.at(i) == u' ' || line.at(i) == u'\t'))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line.at(i) != u' ' && line.at(i) != u'\t')
            ++i;
        if (i > start)
            result.append(line.sliced(start, i - start));
    }
    return result;
}

class GitLogParserImpl
{
public:
    struct RawRecord
    {
        QString hash;
        QList<QString> parentHashes; // at most two
        std::optional<QString> branch;
        std::optional<QString> tag;
    };

    explicit GitLogParserImpl(QString source) : m_source(std::move(source)) {}

    std::optional<GitGraph> run()
    {
        readLines();
        return buildGraph();
    }

private:
    void readLines()
    {
        for (QStringView line : QStringView(m_source).split(u'\n')) {
            if (line.endsWith(u'\r'))
                line.chop(1);
            qsizetype start = 0;
            while (start < line.size() && isGraphDrawing(line.at(start)))
                ++start;
            line = DiagramText::trimmed(line.sliced(start));
            if (line.isEmpty())
                continue;
            std::optional<RawRecord> record = readCommitLine(line);
            if (!record || m_hashIndex.contains(record->hash))
                continue;
            m_hashIndex.insert(record->hash, m_records.size());
            m_records.append(std::move(*record));
        }
    }

    static std::optional<RawRecord> readCommitLine(QStringView line)
    {
        const QList<QStringView> parts = words(line);
        if (parts.isEmpty() || !isHash(parts.first()))
            return std::nullopt;
        RawRecord record;
        record.hash = parts.first().toString();
        qsizetype i = 1;
        while (i < parts.size() && isHash(parts.at(i))) {
            if (record.parentHashes.size() < 2)
                record.parentHashes.append(parts.at(i).toString());
            ++i;
        }
        if (i < parts.size() && parts.at(i).startsWith(u'(')) {
            QStringList refWords;
            while (i < parts.size()) {
                refWords.append(parts.at(i).toString());
                if (parts.at(i++).endsWith(u')'))
                    break;
            }
            QString refs = refWords.join(u' ');
            refs.remove(0, 1);
            if (refs.endsWith(u')'))
                refs.chop(1);
            readRefNames(refs, record);
        }
        return record;
    }

    static void readRefNames(QStringView refs, RawRecord &record)
    {
        std::optional<QString> head;
        std::optional<QString> local;
        std::optional<QString> remote;
        for (QStringView piece : refs.split(u',', Qt::SkipEmptyParts)) {
            piece = DiagramText::trimmed(piece);
            if (piece.isEmpty())
                continue;
            if (const qsizetype arrow = piece.indexOf(u"->"); arrow >= 0) {
                const QStringView name = DiagramText::trimmed(piece.sliced(arrow + 2));
                if (!name.isEmpty() && !head)
                    head = name.toString();
            } else if (piece.startsWith(u"tag:")) {
                const QStringView name = DiagramText::trimmed(piece.sliced(4));
                if (!name.isEmpty() && !record.tag)
                    record.tag = name.toString();
            } else if (piece == u"HEAD") {
                continue;
            } else if (piece.startsWith(u"origin/")) {
                const QStringView name = piece.sliced(7);
                if (!name.isEmpty() && name != u"HEAD" && !remote)
                    remote = name.toString();
            } else if (!local) {
                local = piece.toString();
            }
        }
        record.branch = head ? head : local ? local : remote;
    }

    std::optional<GitGraph> buildGraph()
    {
        const qsizetype count = m_records.size();
        if (count == 0)
            return std::nullopt;

        std::vector<QList<qsizetype>> parentRecords(count);
        qint64 links = 0;
        for (qsizetype r = 0; r < count; ++r) {
            for (const QString &hash : m_records.at(r).parentHashes) {
                const auto found = m_hashIndex.constFind(hash);
                if (found == m_hashIndex.constEnd())
                    continue;
                parentRecords[r].append(*found);
                if (++links > maxParentLinks)
                    return std::nullopt;
            }
        }

        const std::optional<std::vector<qsizetype>> order = ordered(parentRecords);
        if (!order)
            return std::nullopt;
        std::vector<qsizetype> positionOf(count);
        for (qsizetype p = 0; p < count; ++p)
            positionOf[(*order)[p]] = p;
        std::vector<QList<qint64>> parents(count);
        for (qsizetype p = 0; p < count; ++p) {
            for (qsizetype parent : parentRecords[(*order)[p]])
                parents[p].append(positionOf[parent]);
        }

        const std::vector<QString> names = branchNames(*order, parents);

        GitGraph graph;
        graph.commits.reserve(count);
        QSet<QString> listed;
        for (qsizetype p = 0; p < count; ++p) {
            const RawRecord &record = m_records.at((*order)[p]);
            graph.commits.append(GitGraph::Commit{record.hash.first(7), names[p], record.tag,
                                                  record.parentHashes.size() >= 2, parents[p],
                                                  true});
            if (!listed.contains(names[p])) {
                listed.insert(names[p]);
                graph.branches.append(names[p]);
            }
        }
        return graph;
    }

    // Parents before children; among the commits whose parents are all placed, the earliest
    // line first. A heap keeps that choice cheap for long logs. Nothing when the parents form
    // a cycle.
    static std::optional<std::vector<qsizetype>>
    ordered(const std::vector<QList<qsizetype>> &parentRecords)
    {
        const qsizetype count = qsizetype(parentRecords.size());
        std::vector<qsizetype> waiting(count);
        std::vector<QList<qsizetype>> children(count);
        for (qsizetype r = 0; r < count; ++r) {
            waiting[r] = parentRecords[r].size();
            for (qsizetype parent : parentRecords[r])
                children[parent].append(r);
        }
        std::priority_queue<qsizetype, std::vector<qsizetype>, std::greater<>> ready;
        for (qsizetype r = 0; r < count; ++r) {
            if (waiting[r] == 0)
                ready.push(r);
        }
        std::vector<qsizetype> order;
        order.reserve(count);
        while (!ready.empty()) {
            const qsizetype r = ready.top();
            ready.pop();
            order.push_back(r);
            for (qsizetype child : children[r]) {
                if (--waiting[child] == 0)
                    ready.push(child);
            }
        }
        if (qsizetype(order.size()) != count)
            return std::nullopt;
        return order;
    }

    std::vector<QString> branchNames(const std::vector<qsizetype> &order,
                                     const std::vector<QList<qint64>> &parents) const
    {
        const qsizetype count = qsizetype(order.size());
        std::vector<QString> names(count, m_defaultBranch);
        std::vector<bool> explicitName(count, false);
        for (qsizetype p = 0; p < count; ++p) {
            const RawRecord &record = m_records.at(order[p]);
            if (record.branch) {
                names[p] = *record.branch;
                explicitName[p] = true;
            } else if (!parents[p].isEmpty()) {
                names[p] = names[parents[p].first()];
            }
        }
        // A later commit that names its branch claims its first-parent line back to where
        // another named line begins; every commit is claimed at most once.
        std::vector<bool> claimed = explicitName;
        for (qsizetype p = count - 1; p >= 0; --p) {
            if (!explicitName[p])
                continue;
            qsizetype at = p;
            while (!parents[at].isEmpty() && !claimed[parents[at].first()]) {
                at = parents[at].first();
                names[at] = names[p];
                claimed[at] = true;
            }
        }
        return names;
    }

    QString m_source;
    const QString m_defaultBranch = QStringLiteral("main");
    QList<RawRecord> m_records;
    QHash<QString, qsizetype> m_hashIndex;
};

} // namespace

std::optional<GitGraph> parse(QStringView text)
{
    QString source = DiagramText::normalizedSource(text);
    if (DiagramText::characterCount(source) > maxTextSize)
        return std::nullopt;
    return GitLogParserImpl(std::move(source)).run();
}

} // namespace ZuvedovIdovev::GitLogParser
