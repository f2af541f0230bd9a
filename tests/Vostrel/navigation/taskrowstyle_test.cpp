#include "Vostrel/navigation/taskrowstyle.h"
#include "platform/settings.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(TaskRowStyle, RawValuesAndUnknownTexts)
{
    ASSERT_EQ(allTaskRowStyles(), (QList<TaskRowStyle>{TaskRowStyle::inline_, TaskRowStyle::stacked}));
    EXPECT_EQ(toString(TaskRowStyle::inline_), u"inline"_qs);
    EXPECT_EQ(toString(TaskRowStyle::stacked), u"stacked"_qs);
    EXPECT_EQ(taskRowStyleFromString(u"stacked"), TaskRowStyle::stacked);
    EXPECT_EQ(taskRowStyleFromString(u"inline"), TaskRowStyle::inline_);
    for (const QString &text : {u"Stacked"_qs, u"INLINE"_qs, u"inline_"_qs, u" stacked"_qs, QString()})
        EXPECT_FALSE(taskRowStyleFromString(text).has_value()) << text.toStdString();
    EXPECT_NE(qHash(TaskRowStyle::inline_), qHash(TaskRowStyle::stacked));
}

TEST(TaskRowStyle, KeptInTheTaskRowStyleSetting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"settings.json"_qs);
    {
        Platform::Settings settings(path);
        EXPECT_FALSE(storedTaskRowStyle(settings).has_value());
        storeTaskRowStyle(settings, TaskRowStyle::stacked);
    }
    Platform::Settings settings(path);
    EXPECT_EQ(settings.value(u"taskRowStyle"_qs), QJsonValue(u"stacked"_qs));
    EXPECT_EQ(storedTaskRowStyle(settings), TaskRowStyle::stacked);

    for (const QJsonValue &unreadable : {QJsonValue(u"Stacked"_qs), QJsonValue(1), QJsonValue(true)}) {
        settings.setValue(u"taskRowStyle"_qs, unreadable);
        EXPECT_FALSE(storedTaskRowStyle(settings).has_value());
    }
}

TEST(TaskRowDisplayOptions, EqualOverAllFourFields)
{
    const TaskRowDisplayOptions base{true, false, true, TaskRowCompletedStyle::dimmed};
    EXPECT_EQ(base, (TaskRowDisplayOptions{true, false, true, TaskRowCompletedStyle::dimmed}));
    const TaskRowDisplayOptions different[] = {
        {true, false, true, TaskRowCompletedStyle::strikethrough},
        {true, false, true, TaskRowCompletedStyle::plain},
        {false, false, true, TaskRowCompletedStyle::dimmed},
        {true, true, true, TaskRowCompletedStyle::dimmed},
        {true, false, false, TaskRowCompletedStyle::dimmed},
    };
    for (const TaskRowDisplayOptions &options : different)
        EXPECT_NE(options, base);
}
