#include "Vostrel/values/rank.h"

#include <QtCore/QRandomGenerator>

namespace Vostrel {

namespace {

constexpr int TimeDigits = 12;
constexpr int RandomSuffixLength = 3;

// Stand for a walked key that has ended: just below "a" for the lower key, just above "z"
// for the upper one. They never appear in a result.
constexpr char16_t LowerEnd = u'`';
constexpr char16_t UpperEnd = u'{';

QString middleLetterAppended(QString prefix, char16_t lo, char16_t hi)
{
    const int middle = int(hi) - (int(hi) - int(lo)) / 2;
    prefix.append(QChar(char16_t(middle)));
    return prefix;
}

} // namespace

QString generateRank(const Platform::Date &moment)
{
    qint64 value = std::max<qint64>(moment.microsecondsSinceEpoch(), 0);
    QString rank(TimeDigits, QLatin1Char('z'));
    for (int position = TimeDigits - 1; position >= 0; --position) {
        rank[position] = QChar(char16_t(u'z' - value % 26));
        value /= 26;
    }
    rank += randomLowercaseLetters(RandomSuffixLength);
    return rank;
}

QString randomLowercaseLetters(qsizetype count)
{
    QString letters;
    if (count <= 0)
        return letters;
    letters.reserve(count);
    auto *random = QRandomGenerator::system();
    while (letters.size() < count) {
        const quint16 product = quint16((random->generate64() & 0xFF) * 26);
        // 256 mod 26 = 22: dropping these low bytes leaves every letter equally likely.
        if ((product & 0xFF) < 22)
            continue;
        letters.append(QChar(char16_t(u'a' + (product >> 8))));
    }
    return letters;
}

std::optional<QString> rankBetween(const std::optional<QString> &lower,
                                   const std::optional<QString> &upper)
{
    const QString a = lower.value_or(QString());
    const QString b = upper.value_or(QString());
    const auto at = [](const QString &key, qsizetype i, char16_t end) {
        return i < key.size() ? key.at(i).unicode() : end;
    };

    QString result;
    qsizetype i = 0;
    char16_t lo = LowerEnd;
    char16_t hi = UpperEnd;
    char16_t la = 0;
    char16_t ub = 0;
    for (;; ++i) {
        la = at(a, i, LowerEnd);
        ub = at(b, i, UpperEnd);
        if (la == LowerEnd && ub == UpperEnd)
            return QString(middleLetterAppended(result, LowerEnd, UpperEnd)
                           + randomLowercaseLetters(RandomSuffixLength));
        if (la != ub)
            break;
        result.append(QChar(la));
    }

    if (la == LowerEnd) {
        // The lower key is a prefix of the upper one.
        if (ub == u'a') {
            while (i < b.size() && b.at(i) == QLatin1Char('a')) {
                result.append(QLatin1Char('a'));
                ++i;
            }
            // The upper key is the lower key and a run of "a": every key of a-z that
            // follows the lower key sorts at or after the upper key.
            if (i == b.size())
                return std::nullopt;
            ub = b.at(i).unicode();
        }
        if (ub == u'b') {
            result.append(QLatin1Char('a'));
        } else {
            hi = ub;
        }
    } else if (la + 1 == ub) {
        // Adjacent letters: stay on the lower letter and go past the lower key's tail.
        result.append(QChar(la));
        ++i;
        while (i < a.size() && a.at(i) == QLatin1Char('z')) {
            result.append(QLatin1Char('z'));
            ++i;
        }
        if (i < a.size())
            lo = a.at(i).unicode();
    } else {
        lo = la;
        hi = ub;
    }
    return QString(middleLetterAppended(result, lo, hi) + randomLowercaseLetters(RandomSuffixLength));
}

} // namespace Vostrel
