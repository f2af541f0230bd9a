#include "ZuvedovIdovev/grammar/gitgraphgrammar.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

namespace ZuvedovIdovev::MermaidParser {

namespace {

QStringView firstWord(QStringView text)
{
    const QList<QStringView> words = text.split(u' ', Qt::SkipEmptyParts);
    return words.isEmpty() ? QStringView() : words.first();
}

class GitGraphReplay
{
public:
    void read(QStringView line)
    {
        const qsizetype space = line.indexOf(u' ');
        const QStringView command = space < 0 ? line : line.first(space);
        std::optional<QStringView> rest;
        if (space >= 0)
            rest = line.sliced(space + 1);
        if (command == u"commit") {
            QList<qint64> parents;
            appendHead(m_current, parents);
            const std::optional<QString> id = gitGraphAttribute(u"id", line);
            add(GitGraph::Commit{id ? *id : u'c' + QString::number(++m_counter), m_current,
                                 gitGraphAttribute(u"tag", line), false, parents, id.has_value()});
        } else if (command == u"branch") {
            const QString name = rest ? firstWord(*rest).toString() : QString();
            if (name.isEmpty())
                return;
            if (!m_known.contains(name)) {
                m_known.insert(name);
                m_branches.append(name);
            }
            if (const auto head = m_heads.constFind(m_current); head != m_heads.cend())
                m_heads.insert(name, *head);
            else
                m_heads.remove(name);
            m_current = name;
        } else if (command == u"checkout" || command == u"switch") {
            const QString name = rest ? firstWord(*rest).toString() : QString();
            if (m_known.contains(name))
                m_current = name;
        } else if (command == u"merge") {
            const QString merged = rest ? firstWord(*rest).toString() : QString();
            if (!rest)
                return;
            QList<qint64> parents;
            appendHead(m_current, parents);
            appendHead(merged, parents);
            ++m_counter;
            const std::optional<QString> id = gitGraphAttribute(u"id", line);
            add(GitGraph::Commit{id ? *id : u"merge" + QString::number(m_counter), m_current,
                                 gitGraphAttribute(u"tag", line), true, parents, id.has_value()});
        } else if (command == u"cherry-pick") {
            ++m_counter;
            const QString picked = gitGraphAttribute(u"id", line).value_or(QStringLiteral("?"));
            QList<qint64> parents;
            appendHead(m_current, parents);
            add(GitGraph::Commit{u"cherry-pick " + picked, m_current,
                                 gitGraphAttribute(u"tag", line).value_or(u"cherry-pick: " + picked),
                                 false, parents, false});
        }
    }

    std::optional<GitGraph> result() const
    {
        if (m_commits.isEmpty())
            return std::nullopt;
        QSet<QString> used;
        for (const GitGraph::Commit &commit : m_commits)
            used.insert(commit.branch);
        GitGraph graph{m_commits, {}};
        for (const QString &branch : m_branches) {
            if (used.contains(branch))
                graph.branches.append(branch);
        }
        return graph;
    }

private:
    void appendHead(const QString &branch, QList<qint64> &parents) const
    {
        if (const auto head = m_heads.constFind(branch); head != m_heads.cend())
            parents.append(*head);
    }

    void add(GitGraph::Commit commit)
    {
        m_heads.insert(m_current, m_commits.size());
        m_commits.append(std::move(commit));
    }

    QList<QString> m_branches{QStringLiteral("main")};
    QSet<QString> m_known{QStringLiteral("main")};
    QString m_current = QStringLiteral("main");
    QHash<QString, qint64> m_heads;
    QList<GitGraph::Commit> m_commits;
    // Shared by commits, merges and cherry-picks.
    quint64 m_counter = 0;
};

} // namespace

std::optional<QString> gitGraphAttribute(QStringView key, QStringView line)
{
    const QString needle = key.toString() + u':';
    const qsizetype at = line.indexOf(needle);
    if (at < 0)
        return std::nullopt;
    const QStringView after = DiagramText::trimmed(line.sliced(at + needle.size()));
    QStringView text = after;
    if (text.startsWith(u'"')) {
        const qsizetype close = text.indexOf(u'"', 1);
        if (close > 0)
            return text.sliced(1, close - 1).toString();
        text = text.sliced(1);
    }
    const QStringView word = firstWord(text);
    if (word.isEmpty())
        return std::nullopt;
    return word.toString();
}

std::optional<GitGraph> parseGitGraph(const QList<QString> &lines)
{
    GitGraphReplay replay;
    for (const QString &line : lines)
        replay.read(line);
    return replay.result();
}

std::optional<MermaidDiagram> gitGraphGrammar(const GrammarInput &input)
{
    std::optional<GitGraph> graph = parseGitGraph(input.bodyLines);
    if (!graph)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::gitGraph, std::move(*graph));
}

} // namespace ZuvedovIdovev::MermaidParser
