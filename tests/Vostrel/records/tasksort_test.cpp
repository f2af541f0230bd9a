#include "Vostrel/records/tasksort.h"

#include <QtCore/QJsonObject>
#include <QtCore/QSet>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(TaskSortValues, RawValuesInOrderAndCoding)
{
    const QStringList raw{u"date"_qs, u"creationDate"_qs, u"priority"_qs, u"title"_qs};
    ASSERT_EQ(allTaskSorts().size(), raw.size());
    QSet<size_t> hashes;
    for (int i = 0; i < raw.size(); ++i) {
        const TaskSort sort = allTaskSorts().at(i);
        EXPECT_EQ(toString(sort), raw.at(i));
        EXPECT_EQ(taskSortFromString(raw.at(i)), sort);
        EXPECT_EQ(taskSortToJson(sort), QJsonValue(raw.at(i)));
        EXPECT_EQ(taskSortFromJson(QJsonValue(raw.at(i))), sort);
        hashes.insert(qHash(sort));
    }
    EXPECT_EQ(hashes.size(), raw.size());
}

TEST(TaskSortValues, TextsThatNameNoSortDoNotDecode)
{
    for (const QJsonValue &bad : {QJsonValue(u"Date"_qs), QJsonValue(u"creationdate"_qs), QJsonValue(u"rank"_qs),
                                  QJsonValue(u" title"_qs), QJsonValue(u""_qs), QJsonValue(1),
                                  QJsonValue(QJsonValue::Null), QJsonValue(QJsonObject{{u"title"_qs, 1}})}) {
        EXPECT_FALSE(taskSortFromJson(bad).has_value());
        if (bad.isString()) {
            EXPECT_FALSE(taskSortFromString(bad.toString()).has_value());
        }
    }
}
