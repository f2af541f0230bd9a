#include "Vostrel/values/rank.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <array>
#include <map>

using Vostrel::generateRank;
using Vostrel::randomLowercaseLetters;
using Vostrel::rankBetween;

namespace {

bool isLowercaseLetters(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return false;
    }
    return true;
}

std::optional<QString> key(const char *text)
{
    if (!text)
        return std::nullopt;
    return QString::fromLatin1(text);
}

QString describe(const std::optional<QString> &k)
{
    return k ? QStringLiteral("\"%1\"").arg(*k) : QStringLiteral("none");
}

// Microseconds of 2025-01-01 00:00:00 UTC.
constexpr qint64 NewYear2025 = 1'735'689'600'000'000;

} // namespace

TEST(GenerateRank, TimePartOfKnownMoments)
{
    struct Case
    {
        qint64 microseconds;
        const char *timePart;
    };
    const Case cases[] = {
        {NewYear2025, "znsikcccihnr"},
        {NewYear2025 + 1000, "znsikcccigbf"},
        {NewYear2025 + 999, "znsikcccigbg"},
        {0, "zzzzzzzzzzzz"},
        {1, "zzzzzzzzzzzy"},
        {25, "zzzzzzzzzzza"},
        {26, "zzzzzzzzzzyz"},
    };
    for (const Case &c : cases) {
        const QString rank = generateRank(Platform::Date::fromMicrosecondsSinceEpoch(c.microseconds));
        SCOPED_TRACE(c.microseconds);
        ASSERT_EQ(rank.size(), 15);
        EXPECT_EQ(rank.left(12), QString::fromLatin1(c.timePart));
        EXPECT_TRUE(isLowercaseLetters(rank)) << rank.toStdString();
    }
}

TEST(GenerateRank, LaterMomentsSortFirst)
{
    QString previous = generateRank(Platform::Date::fromMicrosecondsSinceEpoch(NewYear2025));
    for (int ms = 1; ms <= 50; ++ms) {
        const QString next
            = generateRank(Platform::Date::fromMicrosecondsSinceEpoch(NewYear2025 + ms * 1000));
        EXPECT_LT(next, previous) << "at +" << ms << " ms";
        previous = next;
    }
}

TEST(GenerateRank, SameMicrosecondSharesTheTimePart)
{
    const auto moment = Platform::Date::fromMicrosecondsSinceEpoch(NewYear2025 + 123'456);
    const QString first = generateRank(moment);
    const QString second = generateRank(moment);
    EXPECT_EQ(first.left(12), second.left(12));
}

TEST(GenerateRank, MomentBefore1970StaysLetters)
{
    const QString rank = generateRank(Platform::Date::fromMicrosecondsSinceEpoch(-86'400'000'000));
    ASSERT_EQ(rank.size(), 15);
    EXPECT_TRUE(isLowercaseLetters(rank)) << rank.toStdString();
    EXPECT_EQ(rank.left(12), QStringLiteral("zzzzzzzzzzzz"));
}

TEST(RandomLowercaseLetters, LengthAndAlphabet)
{
    EXPECT_EQ(randomLowercaseLetters(0), QString());
    EXPECT_EQ(randomLowercaseLetters(-4), QString());
    for (const qsizetype count : {1, 3, 40}) {
        const QString letters = randomLowercaseLetters(count);
        EXPECT_EQ(letters.size(), count);
        EXPECT_TRUE(isLowercaseLetters(letters)) << letters.toStdString();
    }
}

TEST(RandomLowercaseLetters, EveryLetterAboutEquallyOften)
{
    // 52,000 draws: each letter is expected 2,000 times with a standard deviation near 44,
    // so the band below is more than ten deviations wide; a skewed mapping misses it.
    const QString letters = randomLowercaseLetters(52'000);
    std::map<QChar, int> counts;
    for (const QChar c : letters)
        ++counts[c];
    ASSERT_EQ(counts.size(), 26u);
    for (const auto &[letter, count] : counts) {
        EXPECT_GT(count, 1550) << QString(letter).toStdString();
        EXPECT_LT(count, 2450) << QString(letter).toStdString();
    }
}

TEST(RankBetween, WorkedResultsBeforeTheRandomLetters)
{
    struct Case
    {
        const char *lower;
        const char *upper;
        const char *prefix;
    };
    const Case cases[] = {
        {nullptr, nullptr, "n"},
        {nullptr, "m", "g"},
        {"m", nullptr, "t"},
        {"a", "c", "b"},
        {"b", "c", "bn"},
        {"abc", "abd", "abcn"},
        {"abc", "abcm", "abcg"},
        {"az", "b", "azn"},
        {"azy", "b", "azz"},
        {"azzzq", "b", "azzzv"},
        {"zz", nullptr, "zzn"},
        {"y", nullptr, "z"},
        {nullptr, "ab", "aan"},
        {nullptr, "c", "b"},
        {"x", "x", "xn"},
        // A run of "a" that the upper key continues past.
        {"ab", "abab", "abaan"},
        {"ab", "abb", "aban"},
        {nullptr, "aab", "aaan"},
        {"", "", "n"},
        {"z", nullptr, "zn"},
        {"azz", "b", "azzn"},
    };
    for (const Case &c : cases) {
        const auto lower = key(c.lower);
        const auto upper = key(c.upper);
        SCOPED_TRACE(describe(lower).toStdString() + " .. " + describe(upper).toStdString());
        const auto rank = rankBetween(lower, upper);
        ASSERT_TRUE(rank.has_value());
        const QString prefix = QString::fromLatin1(c.prefix);
        ASSERT_EQ(rank->size(), prefix.size() + 3);
        EXPECT_EQ(rank->left(prefix.size()), prefix);
        EXPECT_TRUE(isLowercaseLetters(*rank)) << rank->toStdString();
    }
}

TEST(RankBetween, NoKeyBetweenAKeyAndItsRunOfA)
{
    struct Case
    {
        const char *lower;
        const char *upper;
    };
    const Case cases[] = {
        {"ab", "aba"},  {nullptr, "a"}, {nullptr, "aaa"}, {"", "a"},
        {"", "aaaa"},   {"x", "xaa"},   {"abc", "abcaaaa"}, {"zz", "zza"},
    };
    for (const Case &c : cases) {
        const auto lower = key(c.lower);
        const auto upper = key(c.upper);
        EXPECT_EQ(rankBetween(lower, upper), std::nullopt)
            << describe(lower).toStdString() << " .. " << describe(upper).toStdString();
    }
}

TEST(RankBetween, EqualNeighboursGiveAKeyAfterBoth)
{
    const auto rank = rankBetween(QStringLiteral("kq"), QStringLiteral("kq"));
    ASSERT_TRUE(rank.has_value());
    EXPECT_TRUE(rank->startsWith(QStringLiteral("kqn")));
    EXPECT_GT(*rank, QStringLiteral("kq"));
}

// Many random ordered pairs, from alphabets that make adjacent letters, runs of "a" and runs
// of "z" common, plus open ends: every answer lies strictly between its neighbours, or there
// is no answer exactly when the upper key is the lower key and a run of "a".
TEST(RankBetween, RandomPairsGetAKeyStrictlyBetween)
{
    QRandomGenerator random(20250101);
    const std::array<QString, 3> alphabets = {QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
                                              QStringLiteral("abyz"), QStringLiteral("ab")};
    const auto randomKey = [&](const QString &alphabet) {
        QString text;
        const int length = random.bounded(1, 7);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(int(alphabet.size())));
        return text;
    };
    const auto isUpperARun = [](const QString &lower, const QString &upper) {
        if (upper.size() <= lower.size() || !upper.startsWith(lower))
            return false;
        for (qsizetype i = lower.size(); i < upper.size(); ++i) {
            if (upper.at(i) != QLatin1Char('a'))
                return false;
        }
        return true;
    };

    int answered = 0;
    int refused = 0;
    for (int round = 0; round < 20'000; ++round) {
        const QString &alphabet = alphabets[round % alphabets.size()];
        QString first = randomKey(alphabet);
        QString second = randomKey(alphabet);
        if (first == second)
            continue;
        if (second < first)
            std::swap(first, second);
        std::optional<QString> lower = first;
        std::optional<QString> upper = second;
        if (round % 10 == 0)
            lower.reset();
        else if (round % 10 == 1)
            upper.reset();

        const auto rank = rankBetween(lower, upper);
        const QString context = describe(lower) + QStringLiteral(" .. ") + describe(upper);
        if (isUpperARun(lower.value_or(QString()), upper.value_or(QString()))) {
            EXPECT_FALSE(rank.has_value()) << context.toStdString();
            ++refused;
            continue;
        }
        ASSERT_TRUE(rank.has_value()) << context.toStdString();
        ++answered;
        EXPECT_GE(rank->size(), 4) << context.toStdString();
        EXPECT_TRUE(isLowercaseLetters(*rank)) << context.toStdString() << " -> " << rank->toStdString();
        if (lower) {
            EXPECT_LT(*lower, *rank) << context.toStdString() << " -> " << rank->toStdString();
        }
        if (upper) {
            EXPECT_LT(*rank, *upper) << context.toStdString() << " -> " << rank->toStdString();
        }
    }
    // The "ab" alphabet makes refused pairs frequent; both branches must really be walked.
    EXPECT_GT(answered, 10'000);
    EXPECT_GT(refused, 50);
}

TEST(RankBetween, RepeatedInsertionKeepsOrder)
{
    // Always inserting just below the same upper key, as dragging items one by one under a
    // fixed neighbour does, keeps producing keys in order.
    const QString upper = QStringLiteral("n");
    QString lower = QStringLiteral("m");
    for (int i = 0; i < 200; ++i) {
        const auto rank = rankBetween(lower, upper);
        ASSERT_TRUE(rank.has_value()) << lower.toStdString();
        ASSERT_LT(lower, *rank);
        ASSERT_LT(*rank, upper);
        lower = *rank;
    }
}
