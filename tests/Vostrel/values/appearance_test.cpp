#include "Vostrel/values/appaccentcolorkey.h"
#include "Vostrel/values/appearance.h"
#include "Vostrel/values/appearancesettings.h"
#include "Vostrel/values/portalappearance.h"
#include "platform/settings.h"
#include "support/tempdir.h"

#include <QtDBus/QDBusVariant>
#include <QtGui/QGuiApplication>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(Appearance, ForcedSchemeWinsOverTheDesktopAndSignalsOnlyRealChanges)
{
    Appearance appearance;
    QSignalSpy drawn(&appearance, &Appearance::colorSchemeChanged);
    QSignalSpy forced(&appearance, &Appearance::forcedColorSchemeChanged);

    EXPECT_EQ(appearance.colorScheme(), ColorScheme::light);
    appearance.setSystemColorScheme(ColorScheme::dark);
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::dark);
    EXPECT_EQ(drawn.count(), 1);

    appearance.apply(AppearanceMode::light);
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::light);
    EXPECT_EQ(forced.count(), 1);
    EXPECT_EQ(drawn.count(), 2);

    // Setting the same appearance again changes nothing and says nothing.
    appearance.apply(AppearanceMode::light);
    EXPECT_EQ(forced.count(), 1);
    EXPECT_EQ(drawn.count(), 2);

    // The desktop changing under a forced appearance does not change what is drawn.
    appearance.setSystemColorScheme(ColorScheme::light);
    appearance.setSystemColorScheme(ColorScheme::dark);
    EXPECT_EQ(drawn.count(), 2);

    appearance.apply(AppearanceMode::system);
    EXPECT_FALSE(appearance.forcedColorScheme().has_value());
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::dark);
    EXPECT_EQ(forced.count(), 2);
    EXPECT_EQ(drawn.count(), 3); // forced light gives way to the dark desktop

    appearance.apply(AppearanceMode::dark);
    EXPECT_EQ(forced.count(), 3);
    EXPECT_EQ(drawn.count(), 3); // already dark
}

class AppearanceSettingsTest : public TempDirTest
{
protected:
    void SetUp() override { savedPalette = QGuiApplication::palette(); }
    void TearDown() override
    {
        QGuiApplication::setPalette(savedPalette);
        setAppAccentColor(QCoreApplication::instance(), QColor());
    }
    QPalette savedPalette;
};

TEST_F(AppearanceSettingsTest, StoredValuesFallBackToTheirDefaults)
{
    Platform::Settings settings(path("settings.json"));
    struct Case
    {
        QJsonValue stored;
        AppearanceMode mode;
        AccentColor accent;
    };
    const Case cases[] = {
        {QJsonValue(QJsonValue::Undefined), AppearanceMode::system, AccentColor::blue},
        {QJsonValue("dark"), AppearanceMode::dark, AccentColor::blue},
        {QJsonValue("light"), AppearanceMode::light, AccentColor::blue},
        {QJsonValue("teal"), AppearanceMode::system, AccentColor::teal},
        {QJsonValue("system"), AppearanceMode::system, AccentColor::system},
        {QJsonValue("Dark"), AppearanceMode::system, AccentColor::blue},
        {QJsonValue(1), AppearanceMode::system, AccentColor::blue},
    };
    for (const Case &c : cases) {
        settings.setValue(AppearanceSettings::appearanceModeKey(), c.stored);
        settings.setValue(AppearanceSettings::accentColorKey(), c.stored);
        EXPECT_EQ(AppearanceSettings::storedAppearanceMode(settings), c.mode);
        EXPECT_EQ(AppearanceSettings::storedAccentColor(settings), c.accent);
    }
}

TEST_F(AppearanceSettingsTest, AppliesAtStartAndFollowsChanges)
{
    Platform::Settings settings(path("settings.json"));
    settings.setValue(AppearanceSettings::appearanceModeKey(), QJsonValue("dark"));
    settings.setValue(AppearanceSettings::accentColorKey(), QJsonValue("orange"));
    Appearance appearance;
    AppearanceSettings binding(settings, appearance);
    QSignalSpy accentChanged(&binding, &AppearanceSettings::accentColorChanged);

    binding.start();
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::dark);
    EXPECT_EQ(binding.accentColor(), color(AccentColor::orange, ColorScheme::dark));
    EXPECT_EQ(appAccentColor(QCoreApplication::instance()), binding.accentColor());
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Highlight), binding.accentColor());
    EXPECT_EQ(accentChanged.count(), 1);

    settings.setValue(AppearanceSettings::appearanceModeKey(), QJsonValue("light"));
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::light);
    // The accent is looked up again in the new appearance.
    EXPECT_EQ(binding.accentColor(), color(AccentColor::orange, ColorScheme::light));

    settings.setValue(AppearanceSettings::accentColorKey(), QJsonValue("green"));
    EXPECT_EQ(binding.accentColor(), color(AccentColor::green, ColorScheme::light));
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Highlight), binding.accentColor());

    // An unrecognised mode clears the application's own appearance; the desktop's applies.
    appearance.setSystemColorScheme(ColorScheme::dark);
    settings.setValue(AppearanceSettings::appearanceModeKey(), QJsonValue("sepia"));
    EXPECT_FALSE(appearance.forcedColorScheme().has_value());
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::dark);

    // A removed accent falls back to blue.
    settings.remove(AppearanceSettings::accentColorKey());
    EXPECT_EQ(binding.accentColor(), color(AccentColor::blue, ColorScheme::dark));
}

TEST(ApplicationPalette, DiffersBetweenAppearancesAndCarriesTheAccent)
{
    const QPalette light = applicationPalette(ColorScheme::light, QColor(Qt::red));
    const QPalette dark = applicationPalette(ColorScheme::dark, QColor(Qt::red));
    EXPECT_EQ(light.color(QPalette::Highlight), QColor(Qt::red));
    EXPECT_NE(light.color(QPalette::Window), dark.color(QPalette::Window));
    EXPECT_GT(light.color(QPalette::Window).lightness(), dark.color(QPalette::Window).lightness());
    EXPECT_LT(light.color(QPalette::Text).lightness(), dark.color(QPalette::Text).lightness());
}

TEST(PortalAppearance, ReadsColorSchemeValues)
{
    struct Case
    {
        QVariant value;
        std::optional<ColorScheme> expected;
    };
    const Case cases[] = {
        {QVariant(0u), ColorScheme::light},
        {QVariant(1u), ColorScheme::dark},
        {QVariant(2u), ColorScheme::light},
        {QVariant(3u), std::nullopt},
        {QVariant::fromValue(QDBusVariant(QVariant(1u))), ColorScheme::dark},
        {QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(1u))))), ColorScheme::dark},
        {QVariant(QStringLiteral("dark")), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PortalAppearance::colorSchemeFromPortalValue(c.value), c.expected) << qPrintable(c.value.toString());
}

TEST(PortalAppearance, ReadsAccentColourValues)
{
    struct Case
    {
        QVariant value;
        std::optional<QColor> expected;
    };
    const Case cases[] = {
        {QVariant(QVariantList{1.0, 0.0, 0.0}), QColor::fromRgbF(1, 0, 0)},
        {QVariant::fromValue(QDBusVariant(QVariantList{0.0, 0.5, 1.0})), QColor::fromRgbF(0, 0.5f, 1)},
        // The portal reports "no accent" with values outside 0...1.
        {QVariant(QVariantList{-1.0, -1.0, -1.0}), std::nullopt},
        {QVariant(QVariantList{0.2, 0.2}), std::nullopt},
        {QVariant(QVariantList{0.2, 0.2, 0.2, 0.2}), std::nullopt},
        {QVariant(QVariantList{QStringLiteral("red"), 0.0, 0.0}), std::nullopt},
        {QVariant(7u), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PortalAppearance::accentColorFromPortalValue(c.value), c.expected);
}

TEST(PortalAppearance, ChangesReachTheAppearance)
{
    Appearance appearance;
    PortalAppearance portal(appearance);
    // Delivered the way the portal's SettingChanged signal arrives.
    QMetaObject::invokeMethod(&portal, "settingChanged", Q_ARG(QString, "org.freedesktop.appearance"),
                              Q_ARG(QString, "color-scheme"), Q_ARG(QDBusVariant, QDBusVariant(QVariant(1u))));
    EXPECT_EQ(appearance.systemColorScheme(), ColorScheme::dark);
    QMetaObject::invokeMethod(&portal, "settingChanged", Q_ARG(QString, "org.other"),
                              Q_ARG(QString, "color-scheme"), Q_ARG(QDBusVariant, QDBusVariant(QVariant(2u))));
    EXPECT_EQ(appearance.systemColorScheme(), ColorScheme::dark);
    QMetaObject::invokeMethod(&portal, "settingChanged", Q_ARG(QString, "org.freedesktop.appearance"),
                              Q_ARG(QString, "accent-color"),
                              Q_ARG(QDBusVariant, QDBusVariant(QVariantList{0.0, 1.0, 0.0})));
    EXPECT_EQ(appearance.reportedSystemAccentColor(), QColor::fromRgbF(0, 1, 0));
}
