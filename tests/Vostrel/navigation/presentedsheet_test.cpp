#include "Vostrel/navigation/presentedsheet.h"
#include "Vostrel/navigation/propertypicker.h"

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(PresentedSheet, IdentityIsTheCaseNameWithoutPayload)
{
    struct Case { PresentedSheet sheet; const char *id; };
    const Case cases[] = {
        {PresentedSheet::settings(), "settings"},
        {PresentedSheet::settings(SettingsPage::account), "settings"},
        {PresentedSheet::importData(QStringLiteral("w1")), "importData"},
        {PresentedSheet::quickSearch(), "quickSearch"},
        {PresentedSheet::analyticsFilter(), "analyticsFilter"},
        {PresentedSheet::focus(), "focus"},
        {PresentedSheet::calendarSettings(), "calendarSettings"},
        {PresentedSheet::shortcuts(), "shortcuts"},
        {PresentedSheet::homeSettings(), "homeSettings"},
        {PresentedSheet::plugins(), "plugins"},
        {PresentedSheet::feedback(), "feedback"},
        {PresentedSheet::iPhoneApp(), "iPhoneApp"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.sheet.id(), QString::fromLatin1(c.id));
}

TEST(PresentedSheet, EqualityComparesCaseAndPayload)
{
    const PresentedSheet account = PresentedSheet::settings(SettingsPage::account);
    EXPECT_NE(account, PresentedSheet::settings());
    EXPECT_EQ(account.id(), PresentedSheet::settings().id());
    EXPECT_NE(account, PresentedSheet::settings(SettingsPage::mcp));
    EXPECT_EQ(account, PresentedSheet::settings(SettingsPage::account));
    EXPECT_EQ(PresentedSheet::settings(), PresentedSheet::settings());
    EXPECT_EQ(PresentedSheet::importData(QStringLiteral("w1")), PresentedSheet::importData(QStringLiteral("w1")));
    EXPECT_NE(PresentedSheet::importData(QStringLiteral("w1")), PresentedSheet::importData(QStringLiteral("w2")));
    EXPECT_NE(PresentedSheet::focus(), PresentedSheet::feedback());
    EXPECT_EQ(account.page(), SettingsPage::account);
    EXPECT_EQ(PresentedSheet::importData(QStringLiteral("w1")).workspaceId(), QStringLiteral("w1"));
}

TEST(PropertyPicker, RawValuesRoundTripAndAreCaseSensitive)
{
    const QStringList names{QStringLiteral("list"),      QStringLiteral("date"),     QStringLiteral("deadline"),
                            QStringLiteral("duration"),  QStringLiteral("recurrence"), QStringLiteral("location"),
                            QStringLiteral("priority"),  QStringLiteral("member"),   QStringLiteral("status"),
                            QStringLiteral("note"),      QStringLiteral("focusItem"), QStringLiteral("start"),
                            QStringLiteral("end"),       QStringLiteral("startTime"), QStringLiteral("endTime"),
                            QStringLiteral("alert"),     QStringLiteral("calendar")};
    ASSERT_EQ(allPropertyPickers().size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(toString(allPropertyPickers()[i]), names[i]);
        EXPECT_EQ(propertyPickerFromString(names[i]), allPropertyPickers()[i]);
        EXPECT_EQ(qHash(allPropertyPickers()[i]), qHash(names[i]));
    }
    EXPECT_EQ(propertyPickerFromString(u"FocusItem"), std::nullopt);
    EXPECT_EQ(propertyPickerFromString(u"startdate"), std::nullopt);
    EXPECT_EQ(propertyPickerFromString(u""), std::nullopt);
}
