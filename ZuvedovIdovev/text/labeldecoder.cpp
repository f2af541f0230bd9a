#include "ZuvedovIdovev/text/labeldecoder.h"

#include "ZuvedovIdovev/text/diagramtext.h"
#include "ZuvedovIdovev/text/namedcharacterreferences.h"

#include <QtCore/QSet>

#include <optional>
#include <string>
#include <vector>

namespace ZuvedovIdovev::MermaidParser {

namespace {

struct Record
{
    qsizetype start = 0;
    qsizetype end = 0;
    std::u32string replacement;
    bool removal = false;
};

bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isAsciiAlnum(char32_t c) { return isAsciiLetter(c) || isAsciiDigit(c); }
bool isHexDigit(char32_t c)
{
    return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char32_t asciiLower(char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

bool isWordScalar(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase: case QChar::Letter_Lowercase: case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier: case QChar::Letter_Other: case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining: case QChar::Mark_Enclosing: case QChar::Number_DecimalDigit:
    case QChar::Punctuation_Connector:
        return true;
    default:
        return c == 0x200C || c == 0x200D;
    }
}

const QSet<QString> &strippedTagSet()
{
    static const QSet<QString> set(strippedTags().cbegin(), strippedTags().cend());
    return set;
}

// The numeric references 0x80 to 0x9F name the characters of the legacy single-byte table;
// 0 marks the five that name nothing.
constexpr char32_t legacyNumeric[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<char32_t> numericScalar(char32_t value)
{
    if (value < 0x20 || value == 0x7F || (value >= 0xFDD0 && value <= 0xFDEF)
        || (value & 0xFFFF) == 0xFFFE || (value & 0xFFFF) == 0xFFFF
        || (value >= 0xD800 && value <= 0xDFFF) || value >= 0x110000)
        return std::nullopt;
    if (value >= 0x80 && value <= 0x9F) {
        const char32_t mapped = legacyNumeric[value - 0x80];
        if (mapped == 0)
            return std::nullopt;
        return mapped;
    }
    return value;
}

// Accumulates digits, holding the value at 0x110000 once it gets there.
char32_t accumulate(const std::u32string &s, qsizetype begin, qsizetype end, int base)
{
    char32_t value = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const char32_t c = s[size_t(i)];
        const char32_t digit = isAsciiDigit(c) ? c - '0' : asciiLower(c) - 'a' + 10;
        value = value * char32_t(base) + digit;
        if (value >= 0x110000)
            value = 0x110000;
    }
    return value;
}

bool hasControl(const std::u32string &text)
{
    for (char32_t c : text) {
        if (c <= 0x1F || c == 0x7F)
            return true;
    }
    return false;
}

std::u32string toScalars(const QString &text)
{
    std::u32string result;
    result.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); i += DiagramText::codePointLength(text, i))
        result.push_back(DiagramText::codePointAt(text, i));
    return result;
}

struct Named
{
    std::u32string replacement;
    qsizetype end = 0;
};

// The longest listed name from `n`: with ";" first, then the run and its shorter leading parts.
std::optional<Named> namedRule(const std::u32string &s, qsizetype n, qsizetype limit)
{
    qsizetype runEnd = n;
    while (runEnd < limit && runEnd - n < 32 && isAsciiAlnum(s[size_t(runEnd)]))
        ++runEnd;
    if (runEnd == n)
        return std::nullopt;
    QString run;
    for (qsizetype i = n; i < runEnd; ++i)
        run.append(QChar(char16_t(s[size_t(i)])));
    auto found = [](const QString &name) -> std::optional<std::u32string> {
        const std::optional<QString> text = NamedCharacterReferences::lookup(name);
        if (!text)
            return std::nullopt;
        return toScalars(*text);
    };
    if (runEnd < limit && s[size_t(runEnd)] == ';') {
        if (auto text = found(run + u';'))
            return Named{*text, runEnd + 1};
    }
    for (qsizetype length = run.size(); length >= 1; --length) {
        if (auto text = found(run.first(length)))
            return Named{*text, n + length};
    }
    return std::nullopt;
}

// A removable inline tag at `p` (a "<"): the position after its ">".
std::optional<qsizetype> tagEnd(const std::u32string &s, qsizetype p)
{
    const qsizetype size = qsizetype(s.size());
    qsizetype i = p + 1;
    if (i < size && s[size_t(i)] == '/')
        ++i;
    const qsizetype nameStart = i;
    QString name;
    while (i < size && isAsciiLetter(s[size_t(i)])) {
        name.append(QChar(char16_t(asciiLower(s[size_t(i)]))));
        ++i;
    }
    if (i == nameStart || !strippedTagSet().contains(name) || i >= size)
        return std::nullopt;
    if (DiagramText::isPatternSpace(s[size_t(i)])) {
        for (qsizetype j = i + 1; j < size; ++j) {
            if (s[size_t(j)] == '>')
                return j + 1;
            if (s[size_t(j)] == '<')
                return std::nullopt;
        }
        return std::nullopt;
    }
    if (s[size_t(i)] == '/')
        ++i;
    if (i < size && s[size_t(i)] == '>')
        return i + 1;
    return std::nullopt;
}

enum class Found { none, record, skip };

// A reference at `p`. A reference that yields no usable text is skipped as written.
Found reference(const std::u32string &s, qsizetype p, Record &record, qsizetype &skipTo)
{
    const qsizetype size = qsizetype(s.size());
    auto accept = [&](qsizetype end, std::u32string replacement) {
        if (hasControl(replacement)) {
            skipTo = end;
            return Found::skip;
        }
        record = Record{p, end, std::move(replacement), false};
        return Found::record;
    };
    auto numeric = [&](char32_t value, qsizetype end) {
        const std::optional<char32_t> scalar = numericScalar(value);
        if (!scalar) {
            skipTo = end;
            return Found::skip;
        }
        return accept(end, std::u32string(1, *scalar));
    };
    if (s[size_t(p)] == '#') {
        qsizetype i = p + 1;
        bool allDigits = true;
        while (i < size && (isAsciiAlnum(s[size_t(i)]) || s[size_t(i)] == '_')) {
            allDigits = allDigits && isAsciiDigit(s[size_t(i)]);
            ++i;
        }
        if (i == p + 1 || i >= size || s[size_t(i)] != ';')
            return Found::none;
        if (allDigits)
            return numeric(accumulate(s, p + 1, i, 10), i + 1);
        if (std::optional<Named> named = namedRule(s, p + 1, i + 1))
            return accept(named->end, named->replacement);
        std::u32string shown = U"&";
        shown.append(s, size_t(p + 1), size_t(i - p));
        return accept(i + 1, shown);
    }
    if (s[size_t(p)] != '&' || p + 1 >= size)
        return Found::none;
    if (s[size_t(p + 1)] == '#') {
        qsizetype i = p + 2;
        int base = 10;
        if (i < size && (s[size_t(i)] == 'x' || s[size_t(i)] == 'X')) {
            base = 16;
            ++i;
        }
        const qsizetype digitsStart = i;
        while (i < size && (base == 16 ? isHexDigit(s[size_t(i)]) : isAsciiDigit(s[size_t(i)])))
            ++i;
        if (i == digitsStart)
            return Found::none;
        const char32_t value = accumulate(s, digitsStart, i, base);
        if (i < size && s[size_t(i)] == ';')
            ++i;
        return numeric(value, i);
    }
    if (!isAsciiAlnum(s[size_t(p + 1)]))
        return Found::none;
    if (std::optional<Named> named = namedRule(s, p + 1, size))
        return accept(named->end, named->replacement);
    return Found::none;
}

} // namespace

const QStringList &strippedTags()
{
    static const QStringList tags{
        QStringLiteral("b"),     QStringLiteral("i"),      QStringLiteral("u"),
        QStringLiteral("s"),     QStringLiteral("em"),     QStringLiteral("strong"),
        QStringLiteral("code"),  QStringLiteral("kbd"),    QStringLiteral("mark"),
        QStringLiteral("small"), QStringLiteral("big"),    QStringLiteral("sub"),
        QStringLiteral("sup"),   QStringLiteral("strike"), QStringLiteral("del"),
        QStringLiteral("ins"),   QStringLiteral("span"),   QStringLiteral("font"),
        QStringLiteral("a"),     QStringLiteral("p"),      QStringLiteral("div"),
        QStringLiteral("tt"),    QStringLiteral("q"),      QStringLiteral("cite")};
    return tags;
}

QString decodeLabel(const QString &text)
{
    if (!text.contains(u'#') && !text.contains(u'&') && !text.contains(u'<'))
        return text;
    const std::u32string s = toScalars(text);
    const qsizetype size = qsizetype(s.size());

    std::vector<Record> records;
    for (qsizetype i = 0; i < size;) {
        if (s[size_t(i)] == '<') {
            if (std::optional<qsizetype> end = tagEnd(s, i)) {
                records.push_back(Record{i, *end, {}, true});
                i = *end;
                continue;
            }
        }
        Record record;
        qsizetype skipTo = i + 1;
        switch (reference(s, i, record, skipTo)) {
        case Found::record:
            i = record.end;
            records.push_back(std::move(record));
            continue;
        case Found::skip:
            i = skipTo;
            continue;
        case Found::none:
            ++i;
            continue;
        }
    }
    if (records.empty())
        return text;

    // The decoded sequence, each scalar with the record it came from, and the removals that
    // took place just before each position.
    std::u32string decoded;
    std::vector<int> origin;
    std::vector<std::vector<int>> removedBefore(1);
    qsizetype at = 0;
    for (int r = 0; r < int(records.size()); ++r) {
        for (; at < records[size_t(r)].start; ++at) {
            decoded.push_back(s[size_t(at)]);
            origin.push_back(-1);
            removedBefore.emplace_back();
        }
        if (records[size_t(r)].removal) {
            removedBefore.back().push_back(r);
        } else {
            for (char32_t c : records[size_t(r)].replacement) {
                decoded.push_back(c);
                origin.push_back(r);
                removedBefore.emplace_back();
            }
        }
        at = records[size_t(r)].end;
    }
    for (; at < size; ++at) {
        decoded.push_back(s[size_t(at)]);
        origin.push_back(-1);
        removedBefore.emplace_back();
    }

    const qsizetype decodedSize = qsizetype(decoded.size());
    std::vector<bool> undone(records.size(), false);
    auto undoOrigin = [&](qsizetype i) {
        if (origin[size_t(i)] >= 0)
            undone[size_t(origin[size_t(i)])] = true;
    };
    auto undoRemovals = [&](qsizetype i) {
        for (int r : removedBefore[size_t(i)])
            undone[size_t(r)] = true;
    };
    std::vector<bool> greaterAfter(size_t(decodedSize) + 1, false);
    for (qsizetype i = decodedSize - 1; i >= 0; --i)
        greaterAfter[size_t(i)] = greaterAfter[size_t(i + 1)] || decoded[size_t(i)] == '>';

    qsizetype lastLiteralOpening = -1;
    qsizetype lastLiteralClose = -1;
    for (qsizetype i = 0; i < decodedSize; ++i) {
        const char32_t c = decoded[size_t(i)];
        if (c == '\\' && i + 1 < decodedSize && decoded[size_t(i + 1)] == 'n') {
            if (origin[size_t(i)] >= 0 || origin[size_t(i + 1)] >= 0
                || !removedBefore[size_t(i + 1)].empty()) {
                undoOrigin(i);
                undoOrigin(i + 1);
                undoRemovals(i + 1);
            }
        } else if (c == '<' && i + 3 < decodedSize && asciiLower(decoded[size_t(i + 1)]) == 'b'
                   && asciiLower(decoded[size_t(i + 2)]) == 'r'
                   && !isWordScalar(decoded[size_t(i + 3)]) && greaterAfter[size_t(i + 3)]) {
            const bool formed = origin[size_t(i)] >= 0 || origin[size_t(i + 1)] >= 0
                || origin[size_t(i + 2)] >= 0 || !removedBefore[size_t(i + 1)].empty()
                || !removedBefore[size_t(i + 2)].empty();
            if (formed) {
                undoOrigin(i);
                undoOrigin(i + 1);
                undoOrigin(i + 2);
                undoRemovals(i + 1);
                undoRemovals(i + 2);
            } else {
                lastLiteralOpening = i;
            }
        } else if (c == '>') {
            if (origin[size_t(i)] < 0) {
                lastLiteralClose = i;
            } else if (lastLiteralOpening > lastLiteralClose) {
                undoOrigin(i);
                undoRemovals(i);
            }
        }
    }

    std::u32string result;
    result.reserve(size_t(size));
    at = 0;
    for (size_t r = 0; r < records.size(); ++r) {
        result.append(s, size_t(at), size_t(records[r].start - at));
        if (undone[r])
            result.append(s, size_t(records[r].start), size_t(records[r].end - records[r].start));
        else
            result.append(records[r].replacement);
        at = records[r].end;
    }
    result.append(s, size_t(at), std::u32string::npos);
    return QString::fromUcs4(result.data(), qsizetype(result.size()));
}

} // namespace ZuvedovIdovev::MermaidParser
