#include "Vostrel/navigation/listcontent.h"
#include "Vostrel/navigation/mactriageapp.h"
#include "Vostrel/navigation/uilayout.h"

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(UILayout, CasesTitlesIconsAndCoding)
{
    struct Case
    {
        UILayout layout;
        const char *raw;
        const char *title;
        const char *symbol;
    };
    const Case cases[] = {
        {UILayout::default_, "default", "List", "ryx.list.fill"},
        {UILayout::kanban, "kanban", "Kanban", "ryx.kanban.fill"},
        {UILayout::gallery, "gallery", "Gallery", "ryx.square.grid.fill"},
    };
    ASSERT_EQ(allUILayouts().size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < allUILayouts().size(); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(allUILayouts()[i], c.layout);
        EXPECT_EQ(toString(c.layout), QString::fromUtf8(c.raw));
        EXPECT_EQ(tabTitle(c.layout), QString::fromUtf8(c.title));
        EXPECT_EQ(tabIcon(c.layout), Icon::symbol(QString::fromUtf8(c.symbol)));
        EXPECT_EQ(uiLayoutToJson(c.layout), QJsonValue(QString::fromUtf8(c.raw)));
        const auto decoded = uiLayoutFromJson(QJsonValue(QString::fromUtf8(c.raw)));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, c.layout);
    }
    for (const QJsonValue &wrong : {QJsonValue("Gallery"), QJsonValue("list"), QJsonValue(""), QJsonValue(0)})
        EXPECT_FALSE(uiLayoutFromJson(wrong).has_value());
}

TEST(ListContent, CasesTitlesAndNoIcons)
{
    struct Case
    {
        ListContent content;
        const char *raw;
        const char *title;
    };
    const Case cases[] = {
        {ListContent::all, "all", "All"},
        {ListContent::tasks, "tasks", "Tasks"},
        {ListContent::notes, "notes", "Notes"},
    };
    ASSERT_EQ(allListContents().size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < allListContents().size(); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(allListContents()[i], c.content);
        EXPECT_EQ(toString(c.content), QString::fromUtf8(c.raw));
        EXPECT_EQ(tabTitle(c.content), QString::fromUtf8(c.title));
        EXPECT_FALSE(tabIcon(c.content).has_value());
        const auto decoded = listContentFromJson(listContentToJson(c.content));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, c.content);
    }
    for (const QJsonValue &wrong : {QJsonValue("All"), QJsonValue("everything"), QJsonValue(QJsonValue::Null)})
        EXPECT_FALSE(listContentFromJson(wrong).has_value());
}

TEST(MacTriageApp, CasesInOrder)
{
    const char *raws[] = {"messages", "whatsapp", "mail"};
    ASSERT_EQ(allMacTriageApps().size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(toString(allMacTriageApps()[i]), QString::fromUtf8(raws[i]));
        EXPECT_EQ(macTriageAppFromString(QString::fromUtf8(raws[i])), allMacTriageApps()[i]);
    }
    EXPECT_FALSE(macTriageAppFromString(u"WhatsApp").has_value());
}
