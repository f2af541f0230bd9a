#include "Vostrel/store/jsoncolumn.h"

#include "platform/date.h"

#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Platform::Date;
using Vostrel::jsonColumnText;
using Vostrel::JsonColumnText;
using Vostrel::putJSONColumn;

namespace jsoncolumn_test {

enum class Shade { Red, Blue, Green };

QString rawValue(Shade shade)
{
    switch (shade) {
    case Shade::Red:
        return QStringLiteral("red");
    case Shade::Blue:
        return QStringLiteral("blue");
    case Shade::Green:
        return QStringLiteral("green");
    }
    return {};
}

// A codable value with a date, an optional member and a number.
struct Step
{
    QString text;
    Date at;
    std::optional<double> weight;

    QJsonValue toJson(const Platform::JsonCoder &coder) const
    {
        QJsonObject object{{QStringLiteral("text"), text}, {QStringLiteral("at"), coder.encodeDate(at)}};
        if (weight)
            object.insert(QStringLiteral("weight"), *weight);
        return object;
    }
};

const Date kDate = *Date::parseISO8601(u"2026-02-03T04:05:06.789Z");

QString textOf(const JsonColumnText &text)
{
    return text ? *text : QStringLiteral("error: ") + text.error().message;
}

TEST(JsonColumnTextTest, WritesCompactSortedTextWithRowDates)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char *what;
        JsonColumnText actual;
        QString expected;
    } cases[] = {
        {"codable with a date", jsonColumnText(Step{QStringLiteral("a/b"), kDate, std::nullopt}),
         QStringLiteral("{\"at\":\"2026-02-03T04:05:06.789Z\",\"text\":\"a\\/b\"}")},
        {"list of codables", jsonColumnText(QList<Step>{{QStringLiteral("x"), kDate, 2.5}, {QStringLiteral("y"), kDate, std::nullopt}}),
         QStringLiteral("[{\"at\":\"2026-02-03T04:05:06.789Z\",\"text\":\"x\",\"weight\":2.5},"
                        "{\"at\":\"2026-02-03T04:05:06.789Z\",\"text\":\"y\"}]")},
        {"empty list", jsonColumnText(QList<Step>{}), QStringLiteral("[]")},
        {"list of texts", jsonColumnText(QStringList{QStringLiteral("n-1"), QStringLiteral("čř/ž")}),
         QStringLiteral("[\"n-1\",\"čř\\/ž\"]")},
        {"map of flags", jsonColumnText(QMap<QString, bool>{{QStringLiteral("zeta"), false}, {QStringLiteral("alpha"), true}}),
         QStringLiteral("{\"alpha\":true,\"zeta\":false}")},
        {"set of cases", jsonColumnText(QSet<Shade>{Shade::Red, Shade::Green, Shade::Blue}, rawValue),
         QStringLiteral("[\"blue\",\"green\",\"red\"]")},
        {"empty set", jsonColumnText(QSet<Shade>{}, rawValue), QStringLiteral("[]")},
        {"not finite", jsonColumnText(Step{QStringLiteral("x"), kDate, nan}),
         QStringLiteral("error: Unable to encode a number that is not finite.")},
        {"not finite inside a list", jsonColumnText(QList<Step>{{QStringLiteral("x"), kDate, 1.0}, {QStringLiteral("y"), kDate, INFINITY}}),
         QStringLiteral("error: Unable to encode a number that is not finite.")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textOf(c.actual), c.expected) << c.what;

    // The same value always gives the same text.
    const QMap<QString, bool> answers{{QStringLiteral("b"), true}, {QStringLiteral("a"), false}};
    EXPECT_EQ(*jsonColumnText(answers), *jsonColumnText(answers));
}

TEST(JsonColumnTextTest, PutLeavesOutColumnsThatCannotBeWritten)
{
    QVariantMap columns{{QStringLiteral("location"), QStringLiteral("old")}, {QStringLiteral("title"), QStringLiteral("t")}};

    putJSONColumn(columns, QStringLiteral("location"),
                  jsonColumnText(Step{QStringLiteral("x"), kDate, std::numeric_limits<double>::infinity()}));
    EXPECT_FALSE(columns.contains(QStringLiteral("location"))); // not NULL: left out

    putJSONColumn(columns, QStringLiteral("subtasks"), jsonColumnText(QStringList{QStringLiteral("a")}));
    EXPECT_EQ(columns.value(QStringLiteral("subtasks")), QStringLiteral("[\"a\"]"));

    putJSONColumn(columns, QStringLiteral("recurrence"), std::nullopt);
    ASSERT_TRUE(columns.contains(QStringLiteral("recurrence")));
    EXPECT_TRUE(columns.value(QStringLiteral("recurrence")).isNull());

    const std::optional<Step> absent;
    const std::optional<Step> present = Step{QStringLiteral("p"), kDate, std::nullopt};
    putJSONColumn(columns, QStringLiteral("absent"), Vostrel::jsonColumnTextOptional(absent));
    putJSONColumn(columns, QStringLiteral("present"), Vostrel::jsonColumnTextOptional(present));
    ASSERT_TRUE(columns.contains(QStringLiteral("absent")));
    EXPECT_TRUE(columns.value(QStringLiteral("absent")).isNull());
    EXPECT_EQ(columns.value(QStringLiteral("present")), QStringLiteral("{\"at\":\"2026-02-03T04:05:06.789Z\",\"text\":\"p\"}"));
    EXPECT_EQ(columns.value(QStringLiteral("title")), QStringLiteral("t"));
}

} // namespace jsoncolumn_test
