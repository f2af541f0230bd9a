#include "Vostrel/values/symbolcatalog.h"
#include "Vostrel/values/symbolimages.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

using Vostrel::IconSymbol;

namespace {

QStringList names(const QList<IconSymbol> &symbols)
{
    QStringList out;
    for (const IconSymbol &symbol : symbols)
        out.append(symbol.name);
    return out;
}

} // namespace

TEST(SymbolCatalog, HoldsTheApplicationSymbolsInOrder)
{
    const QList<IconSymbol> &catalog = Vostrel::symbolCatalog();
    ASSERT_EQ(catalog.size(), 288);
    EXPECT_EQ(catalog.at(0), (IconSymbol{QStringLiteral("ryx.house.fill"), QStringLiteral("Home"),
                                         {QStringLiteral("house"), QStringLiteral("household"), QStringLiteral("family"),
                                          QStringLiteral("personal"), QStringLiteral("chores"), QStringLiteral("apartment"),
                                          QStringLiteral("rent")}}));
    EXPECT_EQ(catalog.at(1), (IconSymbol{QStringLiteral("ryx.teddybear.fill"), QStringLiteral("Bear"),
                                         {QStringLiteral("animal"), QStringLiteral("teddy"), QStringLiteral("wild"),
                                          QStringLiteral("zoo"), QStringLiteral("cute")}}));
    EXPECT_EQ(catalog.at(2).label, QStringLiteral("Celebrate"));
    EXPECT_EQ(catalog.at(2).searchKeywords.size(), 8);
    EXPECT_EQ(catalog.at(13).name, QStringLiteral("ryx.checklist.fill"));
    EXPECT_EQ(catalog.last().name, QStringLiteral("ryx.invitation.fill"));

    QSet<QString> seen;
    for (const IconSymbol &symbol : catalog) {
        SCOPED_TRACE(symbol.name.toStdString());
        EXPECT_TRUE(symbol.name.startsWith(QStringLiteral("ryx.")));
        EXPECT_FALSE(symbol.label.isEmpty());
        EXPECT_FALSE(seen.contains(symbol.name)) << "names are unique";
        seen.insert(symbol.name);
        EXPECT_TRUE(Vostrel::SymbolImages::resourcePath(Vostrel::SymbolImages::Catalogue::symbol, symbol.name).has_value())
            << "every symbol has a picture";
    }
    EXPECT_EQ(&Vostrel::symbolCatalog(), &catalog);
}

TEST(SymbolCatalog, EqualityCoversEveryFieldInOrder)
{
    const IconSymbol a{QStringLiteral("ryx.x"), QStringLiteral("X"), {QStringLiteral("one"), QStringLiteral("two")}};
    const IconSymbol reordered{QStringLiteral("ryx.x"), QStringLiteral("X"), {QStringLiteral("two"), QStringLiteral("one")}};
    const IconSymbol relabelled{QStringLiteral("ryx.x"), QStringLiteral("Y"), a.searchKeywords};
    EXPECT_EQ(a, IconSymbol(a));
    EXPECT_NE(a, reordered);
    EXPECT_NE(a, relabelled);
    EXPECT_EQ(a.id(), reordered.id());
    EXPECT_EQ(qHash(a), qHash(IconSymbol(a)));
    EXPECT_EQ(QSet<IconSymbol>({a, reordered, a}).size(), 2);
}

TEST(SymbolCatalog, SearchIndexFollowsTheCatalogue)
{
    const auto &index = Vostrel::symbolSearchIndex();
    ASSERT_EQ(index.entries().size(), 288);
    EXPECT_EQ(names(index.search(QString())), names(Vostrel::symbolCatalog()));
    EXPECT_EQ(index.entries().first().tokens.first(), QStringLiteral("home"));
    EXPECT_EQ(index.entries().first().tokens.at(1), QStringLiteral("house"));

    struct Case
    {
        const char *query;
        const char *first;
    };
    const Case cases[] = {
        {"home", "ryx.house.fill"},
        {"house", "ryx.house.fill"},
        {"teddy", "ryx.teddybear.fill"},
        {"confetti", "ryx.party.popper.fill"},
        {"sun", "ryx.sun.fill"},
        {"bar chart", "ryx.chart.bar.xaxis.fill"},
    };
    for (const Case &c : cases) {
        const QList<IconSymbol> found = index.search(QString::fromLatin1(c.query));
        ASSERT_FALSE(found.isEmpty()) << c.query;
        EXPECT_EQ(found.first().name, QString::fromLatin1(c.first)) << c.query;
    }
    EXPECT_TRUE(index.search(QStringLiteral("qqqzzz")).isEmpty());
}
