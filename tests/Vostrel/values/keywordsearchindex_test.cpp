#include "Vostrel/values/keywordsearchindex.h"

#include <gtest/gtest.h>

using Vostrel::KeywordSearchIndex;

namespace {

struct Item
{
    QString label;
    QStringList keywords;
};

using Index = KeywordSearchIndex<Item>;

Index indexOf(const QList<Item> &items)
{
    return Index(items, [](const Item &i) { return i.label; }, [](const Item &i) { return i.keywords; });
}

QStringList labels(const QList<Item> &items)
{
    QStringList out;
    for (const Item &item : items)
        out.append(item.label);
    return out;
}

} // namespace

TEST(SearchTokens, FoldCaseAndDiacriticsAndSplitAtSpacesAndPunctuation)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"Café", {QStringLiteral("cafe")}},
        {"CAFE\u0301 crème", {QStringLiteral("cafe"), QStringLiteral("creme")}},
        {"Red Heart", {QStringLiteral("red"), QStringLiteral("heart")}},
        {"  a,b.c;d!e?f—g(h)i\"j  ", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                    QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h"),
                                    QStringLiteral("i"), QStringLiteral("j")}},
        {"tab\tnew\nline\u2028sep\u00a0nb", {QStringLiteral("tab"), QStringLiteral("new"), QStringLiteral("line"),
                                             QStringLiteral("sep"), QStringLiteral("nb")}},
        {"c++ $5 a+b", {QStringLiteral("c++"), QStringLiteral("$5"), QStringLiteral("a+b")}},
        {"t-shirt flag: Czechia", {QStringLiteral("t"), QStringLiteral("shirt"), QStringLiteral("flag"), QStringLiteral("czechia")}},
        {"go go", {QStringLiteral("go"), QStringLiteral("go")}},
        {"Straße ŁÓDŹ", {QStringLiteral("straße"), QStringLiteral("łodz")}},
        {"", {}},
        {" ,. ", {}},
    };
    for (const auto &[text, tokens] : cases)
        EXPECT_EQ(Vostrel::searchTokens(QString::fromUtf8(text)), tokens) << text;
}

TEST(KeywordSearchIndexEntries, HoldLabelTokensThenEachKeywordsTokens)
{
    const Index index = indexOf({{QStringLiteral("Red Heart"), {QStringLiteral("love"), QStringLiteral("Red, romance")}},
                                 {QStringLiteral("Sun"), {}}});
    ASSERT_EQ(index.entries().size(), 2);
    const auto &first = index.entries().first();
    EXPECT_EQ(first.label, QStringLiteral("Red Heart"));
    EXPECT_EQ(first.labelTokens, (QStringList{QStringLiteral("red"), QStringLiteral("heart")}));
    EXPECT_EQ(first.tokens, (QStringList{QStringLiteral("red"), QStringLiteral("heart"), QStringLiteral("love"),
                                         QStringLiteral("red"), QStringLiteral("romance")}));
    EXPECT_EQ(index.entries().at(1).item.label, QStringLiteral("Sun"));
    EXPECT_TRUE(indexOf({}).entries().isEmpty());
    EXPECT_TRUE(indexOf({}).search(QStringLiteral("x")).isEmpty());
}

TEST(KeywordSearchIndexScore, PrefixesOfLabelBeatPrefixesOfKeywordsBeatSubstrings)
{
    const Index index = indexOf({{QStringLiteral("Red Heart"), {QStringLiteral("love")}}});
    const auto &entry = index.entries().first();
    const std::pair<const char *, std::optional<int>> cases[] = {
        {"he", 2},   {"red he", 2}, {"HEART", 2},       {"heart red", 2}, {"lo", 1},
        {"love", 1}, {"red lo", 1}, {"ear", 0},         {"ove he", 0},    {"heart xyz", std::nullopt},
        {"hearts", std::nullopt},   {"x", std::nullopt},
    };
    for (const auto &[query, score] : cases)
        EXPECT_EQ(Index::matchScore(entry, Index::tokenize(QString::fromLatin1(query))), score) << query;

    const Index duplicate = indexOf({{QStringLiteral("Sun"), {QStringLiteral("Sun")}}});
    EXPECT_EQ(Index::matchScore(duplicate.entries().first(), {QStringLiteral("su")}), 2);
    EXPECT_EQ(Index::matchScore(duplicate.entries().first(), {QStringLiteral("un")}), 0);
}

TEST(KeywordSearchIndexSearch, OrdersByScoreThenShorterLabelThenCatalogueOrder)
{
    const Index index = indexOf({
        {QStringLiteral("Sunflower"), {}},
        {QStringLiteral("Beach"), {QStringLiteral("sun"), QStringLiteral("sand")}},
        {QStringLiteral("Sun"), {}},
        {QStringLiteral("Umbrella"), {QStringLiteral("sunshade")}},
        {QStringLiteral("Resund"), {}},
        {QStringLiteral("Café"), {}},
        {QStringLiteral("Asunder"), {}},
    });
    struct Case
    {
        const char *query;
        QStringList expected;
    };
    const Case cases[] = {
        {"sun", {QStringLiteral("Sun"), QStringLiteral("Sunflower"), QStringLiteral("Beach"), QStringLiteral("Umbrella"),
                 QStringLiteral("Resund"), QStringLiteral("Asunder")}},
        {"cafe", {QStringLiteral("Café")}},
        {"CAFÉ", {QStringLiteral("Café")}},
        {"zzz", {}},
        {"", labels(index.search(QStringLiteral(" ")))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(labels(index.search(QString::fromUtf8(c.query))), c.expected) << c.query;

    const QStringList all = labels(index.search(QString()));
    EXPECT_EQ(all.size(), 7);
    EXPECT_EQ(all.first(), QStringLiteral("Sunflower"));
    EXPECT_EQ(labels(index.search(QStringLiteral(" ,. \n"))), all);
}

// Label length only breaks ties between label-prefix matches, counted in perceived characters.
TEST(KeywordSearchIndexSearch, LengthTieBreakCountsGraphemesAndOnlyForBestScore)
{
    const Index keywordMatches = indexOf({{QStringLiteral("Longer label"), {QStringLiteral("key")}},
                                          {QStringLiteral("Short"), {QStringLiteral("key")}}});
    EXPECT_EQ(labels(keywordMatches.search(QStringLiteral("ke"))),
              (QStringList{QStringLiteral("Longer label"), QStringLiteral("Short")}));

    // 13 UTF-16 units but 7 characters: shorter than "flag abc" although it comes later.
    const Index graphemes = indexOf({{QStringLiteral("flag abc"), {}}, {QStringLiteral("flag 🇨🇿🇨🇿"), {}}});
    EXPECT_EQ(Vostrel::perceivedLength(QStringLiteral("flag 🇨🇿🇨🇿")), 7);
    EXPECT_EQ(labels(graphemes.search(QStringLiteral("flag"))),
              (QStringList{QStringLiteral("flag 🇨🇿🇨🇿"), QStringLiteral("flag abc")}));
}
