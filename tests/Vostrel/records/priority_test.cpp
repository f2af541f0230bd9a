#include "Vostrel/records/priority.h"

#include <gtest/gtest.h>

using Vostrel::Priority;

TEST(Priority, RawValuesTitlesAndNamesAgree)
{
    struct Case
    {
        Priority priority;
        qint16 raw;
        const char *title;
    };
    const Case cases[] = {{Priority::critical, 2, "Critical"},
                          {Priority::important, 1, "Important"},
                          {Priority::low, 0, "Low"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(Vostrel::rawValue(c.priority), c.raw);
        EXPECT_EQ(Vostrel::priorityFromRawValue(c.raw), c.priority);
        EXPECT_EQ(Vostrel::title(c.priority), QString::fromLatin1(c.title));
        EXPECT_EQ(Vostrel::priorityFromName(QString::fromLatin1(c.title)), c.priority);
    }
}

TEST(Priority, RawValuesOutsideTheCasesGiveNone)
{
    for (qint64 raw : {qint64(-1), qint64(3), qint64(5), std::numeric_limits<qint64>::max(),
                       std::numeric_limits<qint64>::min()}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(Vostrel::priorityFromRawValue(raw), std::nullopt);
    }
}

TEST(Priority, NamesIgnoreCaseAndRejectTheRest)
{
    const std::pair<const char *, std::optional<Priority>> cases[] = {
        {"Critical", Priority::critical}, {"CRITICAL", Priority::critical},
        {"critical", Priority::critical}, {"iMpOrTaNt", Priority::important},
        {"LOW", Priority::low},           {"high", std::nullopt},
        {"", std::nullopt},               {" low", std::nullopt},
    };
    for (const auto &[name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Vostrel::priorityFromName(QString::fromLatin1(name)), expected);
    }
}

TEST(Priority, CodedFormIsTheRawNumber)
{
    for (Priority p : Vostrel::allPriorities) {
        const QJsonValue json = Vostrel::priorityToJson(p);
        EXPECT_EQ(json.toInt(), Vostrel::rawValue(p));
        EXPECT_EQ(Vostrel::priorityFromJson(json), p);
    }
    EXPECT_EQ(Vostrel::priorityFromJson(QJsonValue(2)), Priority::critical);
    for (const QJsonValue &bad : {QJsonValue(3), QJsonValue(-1), QJsonValue(1.5),
                                  QJsonValue(QStringLiteral("2")), QJsonValue(QJsonValue::Null),
                                  QJsonValue(1e300)}) {
        EXPECT_FALSE(Vostrel::priorityFromJson(bad).has_value()) << bad.toVariant().toString().toStdString();
    }
}
