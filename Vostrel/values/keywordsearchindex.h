#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <functional>
#include <optional>

namespace Vostrel {

// Folds `text` for search without a locale: case folded, decomposed, and nonspacing marks
// (accents) removed, so "Café" and "cafe" fold alike.
QString foldForSearch(QStringView text);
// The folded text split at white space, line breaks and punctuation; empty pieces dropped,
// order and repeats kept. Other symbols ("+", "$") stay inside tokens.
QStringList searchTokens(QStringView text);
// Number of user-perceived characters (grapheme clusters).
qsizetype perceivedLength(QStringView text);

// An immutable in-memory index over a fixed catalogue whose items each have a label and
// keywords. Tokens are made once, when the index is built; a search tokenizes only the query.
template<typename T>
class KeywordSearchIndex
{
public:
    struct Entry
    {
        T item;
        QString label;
        QStringList labelTokens;
        QStringList tokens; // labelTokens, then each keyword's tokens in keyword order
        qsizetype labelLength = 0; // perceived characters of label, for ranking
    };

    KeywordSearchIndex() = default;
    KeywordSearchIndex(const QList<T> &items, const std::function<QString(const T &)> &label,
                       const std::function<QStringList(const T &)> &keywords)
    {
        m_entries.reserve(items.size());
        for (const T &item : items) {
            Entry entry{item, label(item), {}, {}, 0};
            entry.labelTokens = tokenize(entry.label);
            entry.tokens = entry.labelTokens;
            for (const QString &keyword : keywords(item))
                entry.tokens += tokenize(keyword);
            entry.labelLength = perceivedLength(entry.label);
            m_entries.append(std::move(entry));
        }
    }

    const QList<Entry> &entries() const { return m_entries; }

    static QStringList tokenize(QStringView text) { return searchTokens(text); }

    // 2 when every query token begins a label token, 1 when every one begins some token,
    // 0 when every one occurs inside some token; no match otherwise.
    static std::optional<int> matchScore(const Entry &entry, const QStringList &queryTokens)
    {
        const auto everyToken = [&](const QStringList &tokens, auto matches) {
            return std::all_of(queryTokens.cbegin(), queryTokens.cend(), [&](const QString &query) {
                return std::any_of(tokens.cbegin(), tokens.cend(),
                                   [&](const QString &token) { return matches(token, query); });
            });
        };
        const auto prefix = [](const QString &token, const QString &query) { return token.startsWith(query); };
        const auto contains = [](const QString &token, const QString &query) { return token.contains(query); };
        if (everyToken(entry.labelTokens, prefix))
            return 2;
        if (everyToken(entry.tokens, prefix))
            return 1;
        if (everyToken(entry.tokens, contains))
            return 0;
        return std::nullopt;
    }

    // Matching items, best first; every item in catalogue order for a query without tokens.
    QList<T> search(QStringView query) const
    {
        const QStringList queryTokens = tokenize(query);
        QList<T> result;
        if (queryTokens.isEmpty()) {
            result.reserve(m_entries.size());
            for (const Entry &entry : m_entries)
                result.append(entry.item);
            return result;
        }
        struct Match
        {
            int score;
            qsizetype index;
        };
        std::vector<Match> matches;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (const std::optional<int> score = matchScore(m_entries.at(i), queryTokens))
                matches.push_back({*score, i});
        }
        std::sort(matches.begin(), matches.end(), [this](const Match &a, const Match &b) {
            if (a.score != b.score)
                return a.score > b.score;
            if (a.score == 2) {
                const qsizetype lengthA = m_entries.at(a.index).labelLength;
                const qsizetype lengthB = m_entries.at(b.index).labelLength;
                if (lengthA != lengthB)
                    return lengthA < lengthB;
            }
            return a.index < b.index;
        });
        result.reserve(qsizetype(matches.size()));
        for (const Match &match : matches)
            result.append(m_entries.at(match.index).item);
        return result;
    }

private:
    QList<Entry> m_entries;
};

} // namespace Vostrel
