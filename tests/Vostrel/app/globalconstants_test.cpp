#include "Vostrel/app/globalconstants.h"

#include "platform/settings.h"

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(GlobalConstants, AnimationsAndSizes)
{
    EXPECT_EQ(standardSpring(), Animation::spring(0.3, 0.8, 0));
    EXPECT_EQ(listModalSpring(), Animation::spring(0.25, 0.85, 0));
    EXPECT_EQ(quickEaseAnimation().kind(), Animation::Kind::easeInOut);
    EXPECT_DOUBLE_EQ(quickEaseAnimation().duration(), 0.15);
    EXPECT_NE(standardSpring(), listModalSpring());
    EXPECT_EQ(defaultScrollIndicators(), ScrollIndicatorVisibility::automatic);
    EXPECT_DOUBLE_EQ(sidebarButtonIconSize(), 14.5);
    // Made once: every read is the same object.
    EXPECT_EQ(&standardSpring(), &standardSpring());
}

TEST(GlobalConstants, DefaultListIconIsTheChecklistSymbol)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(defaultListIcon(), Icon::symbol(QStringLiteral("ryx.checklist.fill")));
        EXPECT_EQ(defaultListIcon().kind(), Icon::Kind::symbol);
    }
}

TEST(GlobalConstants, BackendAddressesAreCheckedAsURLs)
{
    struct Case { const char *text; bool valid; };
    const Case cases[] = {
        {"https://backend.example.org", true},
        {"  https://backend.example.org/  ", true},
        {"http://127.0.0.1:54321", true},
        {"", false},
        {"backend.example.org", false},
        {"/rest/v1", false},
        {"https://", false},
        {"https://exa mple.org", false},
        {"not a url", false},
    };
    for (const Case &c : cases) {
        const auto url = parseBackendProjectURL(QString::fromLatin1(c.text));
        EXPECT_EQ(url.has_value(), c.valid) << c.text;
        if (!url) {
            EXPECT_TRUE(url.error().message.contains(QString::fromLatin1(c.text))) << c.text;
        }
    }
    EXPECT_TRUE(parseBackendProjectURL(QString::fromUtf16(defaultBackendProjectURLText)).has_value());
}

TEST(GlobalConstants, BackendAddressIsReadOnceFromItsSetting)
{
    const QString key = QString::fromUtf16(backendProjectURLSettingKey);
    Platform::Settings &settings = Platform::Settings::standard();
    const QJsonValue before = settings.value(key);

    const auto first = configuredBackendProjectURL();
    ASSERT_TRUE(first.has_value());
    if (before.isUndefined()) {
        EXPECT_EQ(*first, QUrl(QString::fromUtf16(defaultBackendProjectURLText)));
    }

    settings.setValue(key, QStringLiteral("https://changed.example.org"));
    EXPECT_EQ(configuredBackendProjectURL(), first);
    EXPECT_EQ(backendProjectURL(), *first);
    settings.setValue(key, QStringLiteral("not a url"));
    EXPECT_EQ(backendProjectURL(), *first);
    settings.setValue(key, before);
}
