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

} // namespace

DiagramMetadata::Extracted DiagramMetadata::extract(QStringView source)
{
    const QList<QStringView> lines = DiagramText::splitLines(source);
    Extracted result;
    result.lines.reserve(lines.size());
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
                    result.metadata.title = value->isEmpty()
                        ? std::nullopt : std::optional<QString>(unquoted(*value));
            }
            next = close + 1;
        }
    }

    for (qsizetype i = next; i < lines.size(); ++i) {
        const QStringView trimmedLine = DiagramText::trimmed(lines.at(i));
        if (const auto value = keywordValue(trimmedLine, u"accTitle")) {
            result.metadata.accessibilityTitle = present(*value);
            continue;
        }
        if (const auto value = keywordValue(trimmedLine, u"accDescr")) {
            result.metadata.accessibilityDescription = present(*value);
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
            result.metadata.accessibilityDescription = present(parts.join(u' '));
            continue;
        }
        result.lines.append(Line{lines.at(i).toString(), i + 1});
    }
    return result;
}

DiagramMetadata::Split DiagramMetadata::split(QStringView source)
{
    Extracted extracted = extract(source);
    QStringList texts;
    texts.reserve(extracted.lines.size());
    for (const Line &line : std::as_const(extracted.lines))
        texts.append(line.text);
    return Split{texts.join(u'\n'), extracted.metadata};
}

DiagramMetadata DiagramMetadata::parse(QStringView source)
{
    return extract(source).metadata;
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
