#include "platform/try.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <expected>
#include <memory>

namespace {

struct ReadError
{
    QString field;
};

std::expected<int, ReadError> readInt(bool ok, const char *field, int value)
{
    if (!ok)
        return std::unexpected(ReadError{QString::fromLatin1(field)});
    return value;
}

std::expected<std::unique_ptr<int>, ReadError> readBox(bool ok)
{
    if (!ok)
        return std::unexpected(ReadError{QStringLiteral("box")});
    return std::make_unique<int>(7);
}

// Reads three fields the way row readers do; counts how far it got.
std::expected<int, ReadError> readAll(bool a, bool box, bool c, int &reached)
{
    reached = 0;
    const int first = VTRY(readInt(a, "a", 1));
    reached = 1;
    std::unique_ptr<int> boxed = VTRY(readBox(box));
    reached = 2;
    const int third = VTRY(readInt(c, "c", 100));
    reached = 3;
    return first + *boxed + third;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The text with comments, string and character literals and preprocessor lines blanked out;
// line breaks stay, so positions keep their line numbers.
QString codeOnly(const QString &source)
{
    QString out = source;
    const qsizetype n = source.size();
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k) {
            if (out[k] != u'\n')
                out[k] = u' ';
        }
    };
    qsizetype i = 0;
    bool lineStart = true;
    while (i < n) {
        const QChar c = source.at(i);
        if (lineStart && c == u'#') {
            qsizetype end = i;
            while (end < n && (source.at(end) != u'\n' || (end > 0 && source.at(end - 1) == u'\\')))
                ++end;
            blank(i, end);
            i = end;
            continue;
        }
        if (c == u'\n') {
            lineStart = true;
            ++i;
            continue;
        }
        if (!c.isSpace())
            lineStart = false;
        const QChar next = i + 1 < n ? source.at(i + 1) : QChar();
        if (c == u'/' && next == u'/') {
            const qsizetype end = source.indexOf(u'\n', i);
            blank(i, end < 0 ? n : end);
            i = end < 0 ? n : end;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = source.indexOf(u"*/", i + 2);
            blank(i, end < 0 ? n : end + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'R' && next == u'"' && !(i > 0 && isWordChar(source.at(i - 1)) && source.at(i - 1) != u'8'
                                                  && source.at(i - 1) != u'u' && source.at(i - 1) != u'U'
                                                  && source.at(i - 1) != u'L')) {
            const qsizetype open = source.indexOf(u'(', i);
            const QString close = u')' + source.mid(i + 2, open - i - 2) + u'"';
            const qsizetype end = open < 0 ? -1 : source.indexOf(close, open);
            blank(i, end < 0 ? n : end + close.size());
            i = end < 0 ? n : end + close.size();
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && source.at(i - 1).isDigit()))) {
            // A quote after a digit separates digits ("1'000").
            qsizetype end = i + 1;
            while (end < n && source.at(end) != c && source.at(end) != u'\n')
                end += source.at(end) == u'\\' ? 2 : 1;
            blank(i, end + 1);
            i = end + 1;
        } else {
            ++i;
        }
    }
    return out;
}

qsizetype skipSpaceBack(const QString &code, qsizetype i)
{
    while (i >= 0 && code.at(i).isSpace())
        --i;
    return i;
}

enum class Brace { block, initialiser, nested };

// What the "{" at `at` opens: a block (function, lambda or statement body), an initialiser, or
// a brace inside another one, which the outer brace decides.
Brace braceKind(const QString &code, qsizetype at)
{
    const qsizetype j = skipSpaceBack(code, at - 1);
    if (j < 0)
        return Brace::block;
    const QChar c = code.at(j);
    if (c == u'{')
        return Brace::nested;
    if (c == u';' || c == u'}' || c == u')' || c == u':')
        return Brace::block;
    if (c == u']') {
        // "[&] {" opens a lambda; "items[2]{" initialises an array.
        int depth = 0;
        qsizetype k = j;
        for (; k >= 0; --k) {
            if (code.at(k) == u']')
                ++depth;
            else if (code.at(k) == u'[' && --depth == 0)
                break;
        }
        const qsizetype before = skipSpaceBack(code, k - 1);
        const bool subscript = before >= 0
                               && (isWordChar(code.at(before)) || code.at(before) == u')'
                                   || code.at(before) == u']');
        return subscript ? Brace::initialiser : Brace::block;
    }
    if (isWordChar(c) || c == u'>') {
        // A trailing return type ("-> std::expected<T, E> {") ends a lambda's head.
        qsizetype k = j;
        while (k >= 0 && (isWordChar(code.at(k)) || code.at(k).isSpace()
                          || QStringView(u":<>,*&").contains(code.at(k))))
            --k;
        if (k >= 1 && code.at(k) == u'-' && code.at(k + 1) == u'>')
            return Brace::block;
        if (k >= 0 && code.at(k) == u'>' && k >= 1 && code.at(k - 1) == u'-')
            return Brace::block;
    }
    if (isWordChar(c)) {
        qsizetype start = j;
        while (start > 0 && isWordChar(code.at(start - 1)))
            --start;
        static const QStringList blockWords{u"else"_qs,     u"do"_qs,       u"try"_qs,
                                            u"const"_qs,    u"noexcept"_qs, u"override"_qs,
                                            u"final"_qs,    u"mutable"_qs,  u"namespace"_qs,
                                            u"struct"_qs,   u"class"_qs,    u"union"_qs,
                                            u"enum"_qs};
        if (blockWords.contains(code.mid(start, j - start + 1)))
            return Brace::block;
        // "struct Name {" and its kin.
        const qsizetype previous = skipSpaceBack(code, start - 1);
        qsizetype wordStart = previous;
        while (wordStart > 0 && isWordChar(code.at(wordStart - 1)))
            --wordStart;
        if (previous >= 0 && blockWords.contains(code.mid(wordStart, previous - wordStart + 1)))
            return Brace::block;
    }
    return Brace::initialiser;
}

// The 1-based lines where VTRY stands inside a braced initialiser.
QList<int> vtryInsideBraces(const QString &source)
{
    const QString code = codeOnly(source);
    QList<int> lines;
    for (qsizetype at = code.indexOf(u"VTRY("); at >= 0; at = code.indexOf(u"VTRY(", at + 1)) {
        if (at > 0 && isWordChar(code.at(at - 1)))
            continue;
        QString closers;
        for (qsizetype i = at - 1; i >= 0; --i) {
            const QChar c = code.at(i);
            if (c == u')' || c == u']' || c == u'}') {
                closers.append(c);
                continue;
            }
            if (c != u'(' && c != u'[' && c != u'{')
                continue;
            if (!closers.isEmpty()) {
                closers.chop(1);
                continue;
            }
            if (c != u'{')
                continue;
            const Brace kind = braceKind(code, i);
            if (kind == Brace::nested)
                continue;
            const int line = int(code.first(at).count(u'\n')) + 1;
            if (kind == Brace::initialiser && (lines.isEmpty() || lines.constLast() != line))
                lines.append(line);
            break;
        }
    }
    return lines;
}

} // namespace

TEST(Try, YieldsValuesAndStopsAtTheFirstError)
{
    const struct Case
    {
        bool a, box, c;
        int reached;
        const char *failedField; // null when it succeeds
    } cases[] = {
        {true, true, true, 3, nullptr},
        {false, true, true, 0, "a"},
        {true, false, true, 1, "box"},
        {true, true, false, 2, "c"},
        {false, false, false, 0, "a"},
    };
    for (const auto &c : cases) {
        int reached = -1;
        const auto result = readAll(c.a, c.box, c.c, reached);
        EXPECT_EQ(reached, c.reached);
        if (c.failedField) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error().field, QString::fromLatin1(c.failedField));
        } else {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(*result, 108);
        }
    }
}

TEST(Try, ScannerFindsEarlyReturnsInsideBracedInitialisers)
{
    const struct Case
    {
        const char *code;
        bool flagged;
    } cases[] = {
        {"return Item{VTRY(a), VTRY(b)};", true},
        {"Item x{VTRY(a)};", true},
        {"Item x = {VTRY(a)};", true},
        {"return {VTRY(a)};", true},
        {"f({VTRY(a)});", true},
        {"auto l = QList<int>{1, g(VTRY(a))};", true},
        {"int a[2]{VTRY(x), 1};", true},
        {"return Item{.id = VTRY(a)};", true},
        {"Item x{ {VTRY(a)} };", true},
        {"const QString id = VTRY(a);", false},
        {"f(VTRY(a), VTRY(b));", false},
        {"if (x) { y = VTRY(a); }", false},
        {"auto l = [&] { return VTRY(a); };", false},
        {"auto l = [&](int v) -> std::expected<int, E> { return VTRY(a); };", false},
        {"auto l = [&]() -> int { return VTRY(a); };", false},
        {"auto l = [&]() mutable { return VTRY(a); };", false},
        {"switch (k) { case 1: { x = VTRY(a); } }", false},
        {"do { x = VTRY(a); } while (0);", false},
        {"if (a) {} else { x = VTRY(a); }", false},
        {"std::expected<int, E> f() const { return VTRY(a); }", false},
        {"for (const auto &x : VTRY(list)) {}", false},
        {"return std::optional<T>(VTRY(a));", false},
        {"// return Item{VTRY(a)};", false},
        {"/* Item{VTRY(a)} */ x = 1;", false},
        {"s = \"Item{VTRY(a)}\";", false},
        {"s = R\"(Item{VTRY(a)})\";", false},
        {"#define M Item{VTRY(a)}", false},
        {"x = MYVTRY(a) + Item{1}.v;", false},
        {"if (t.startsWith(u'{') || n == 1'000) x = VTRY(a);", false},
        {"s = u8R\"x(Item{VTRY(a)})x\";", false},
    };
    for (const Case &c : cases) {
        const QString code = u"std::expected<int, E> f()\n{\n    "_qs + QString::fromUtf8(c.code) + u"\n}\n"_qs;
        const QList<int> found = vtryInsideBraces(code);
        EXPECT_EQ(found, c.flagged ? QList<int>{3} : QList<int>{}) << c.code;
    }
}

// g++ 12 leaks the members an aggregate initialiser has built when a later VTRY returns early,
// so the sources must not hold that form anywhere.
TEST(Try, NoSourceUsesItInsideABracedInitialiser)
{
    const QDir root(QStringLiteral(VOSTREL_FIXTURES_DIR "/../.."));
    ASSERT_TRUE(QFile::exists(root.filePath(QStringLiteral("platform/try.h")))) << qPrintable(root.path());
    QStringList offenders;
    int scanned = 0;
    for (const QString &top : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (top.startsWith(u"build") || top.startsWith(u'.'))
            continue;
        QDirIterator files(root.filePath(top), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            if (!text.contains(u"VTRY("))
                continue;
            ++scanned;
            for (int line : vtryInsideBraces(text))
                offenders.append(root.relativeFilePath(path) + u':' + QString::number(line));
        }
    }
    EXPECT_GT(scanned, 10);
    EXPECT_TRUE(offenders.isEmpty()) << qPrintable(offenders.join(u'\n'));
}
