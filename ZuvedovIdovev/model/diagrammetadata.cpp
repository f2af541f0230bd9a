#include "ZuvedovIdovev/model/diagrammetadata.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"
#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QStringList>

namespace ZuvedovIdovev {

namespace {

// "keyword", blanks, ":" and the trimmed value; the keyword ignores letter case.
std::optional<QString> keywordValue(QStringView line, QStringView keyword)
{
    if (line.size() <= keyword.size()
        || line.first(keyword.size()).compare(keyword, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    qsizetype i = keyword.size();
    while (i < line.size() && (line.at(i) == u' ' || line.at(i) == u'\t'))
        ++i;
    if (i >= line.size() || line.at(i) != u':')
        return std::nullopt;
    return DiagramText::trimmed(line.sliced(i + 1)).toString();
}

std::optional<QStringView> blockOpening(QStringView line, QStringView keyword)
{
    if (line.size() <= keyword.size()
        || line.first(keyword.size()).compare(keyword, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    qsizetype i = keyword.size();
    while (i < line.size() && (line.at(i) == u' ' || line.at(i) == u'\t'))
        ++i;
    if (i >= line.size() || line.at(i) != u'{')
        return std::nullopt;
    return line.sliced(i + 1);
}

QString unquoted(const QString &value)
{
    if (value.size() > 1
        && ((value.startsWith(u'"') && value.endsWith(u'"'))
            || (value.startsWith(u'\'') && value.endsWith(u'\''))))
        return value.sliced(1, value.size() - 2);
    return value;
}

std::optional<QString> present(const QString &value)
{
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

// Reads the metadata into `metadata` and hands every kept line with its number to `keep`, so
// that a caller wanting one joined text copies no line on its own.
template<typename Keep>
void extractLines(QStringView source, DiagramMetadata &metadata, Keep &&keep)
{
    const QList<QStringView> lines = DiagramText::splitLines(source);
    qsizetype next = 0;

    if (DiagramText::trimmed(lines.first()) == u"---") {
        qsizetype close = -1;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (DiagramText::trimmed(lines.at(i)) == u"---") {
                close = i;
                break;
            }
        }
        if (close > 0) {
            for (qsizetype i = 1; i < close; ++i) {
                const QStringView line = lines.at(i);
                if (line.startsWith(u' ') || line.startsWith(u'\t'))
                    continue;
                if (const auto value = keywordValue(line, u"title"))
                    metadata.title = value->isEmpty()
                        ? std::nullopt : std::optional<QString>(unquoted(*value));
            }
            next = close + 1;
        }
    }

    for (qsizetype i = next; i < lines.size(); ++i) {
        const QStringView trimmedLine = DiagramText::trimmed(lines.at(i));
        // Both keywords begin with "a" (no other letter folds to it): other lines are kept as
        // they are without trying each keyword.
        if (trimmedLine.isEmpty() || (trimmedLine.front() != u'a' && trimmedLine.front() != u'A')) {
            keep(lines.at(i), i + 1);
            continue;
        }
        if (const auto value = keywordValue(trimmedLine, u"accTitle")) {
            metadata.accessibilityTitle = present(*value);
            continue;
        }
        if (const auto value = keywordValue(trimmedLine, u"accDescr")) {
            metadata.accessibilityDescription = present(*value);
            continue;
        }
        if (const auto opened = blockOpening(trimmedLine, u"accDescr")) {
            QStringList parts;
            const qsizetype brace = opened->indexOf(u'}');
            if (brace >= 0) {
                parts.append(DiagramText::trimmed(opened->first(brace)).toString());
            } else {
                parts.append(DiagramText::trimmed(*opened).toString());
                while (i + 1 < lines.size()) {
                    ++i;
                    const QStringView line = DiagramText::trimmed(lines.at(i));
                    const qsizetype end = line.indexOf(u'}');
                    if (end < 0) {
                        parts.append(line.toString());
                        continue;
                    }
                    parts.append(DiagramText::trimmed(line.first(end)).toString());
                    break;
                }
            }
            parts.removeAll(QString());
            metadata.accessibilityDescription = present(parts.join(u' '));
            continue;
        }
        keep(lines.at(i), i + 1);
    }
}

} // namespace

DiagramMetadata::Extracted DiagramMetadata::extract(QStringView source)
{
    Extracted result;
    extractLines(source, result.metadata, [&result](QStringView line, qsizetype number) {
        result.lines.append(Line{line.toString(), number});
    });
    return result;
}

DiagramMetadata::Split DiagramMetadata::split(QStringView source)
{
    Split result;
    result.body.reserve(source.size());
    bool first = true;
    extractLines(source, result.metadata, [&result, &first](QStringView line, qsizetype) {
        if (!first)
            result.body.append(u'\n');
        result.body.append(line);
        first = false;
    });
    return result;
}

DiagramMetadata DiagramMetadata::parse(QStringView source)
{
    DiagramMetadata metadata;
    extractLines(source, metadata, [](QStringView, qsizetype) {});
    return metadata;
}

bool operator==(const DiagramMetadata &a, const DiagramMetadata &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.title, v.accessibilityTitle, v.accessibilityDescription);
    });
}

size_t qHash(const DiagramMetadata &metadata, size_t seed)
{
    return ModelHashing::fields(seed, metadata.title, metadata.accessibilityTitle,
                                metadata.accessibilityDescription);
}

} // namespace ZuvedovIdovev
