#include "ZuvedovIdovev/terminal/terminalcapabilities.h"

#include <QtCore/QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace ZuvedovIdovev;

namespace {

TerminalEnvironment env(std::optional<QString> term = std::nullopt, std::optional<QString> colorterm = std::nullopt,
                        std::optional<QString> program = std::nullopt, std::optional<QString> kitty = std::nullopt,
                        bool ghostty = false, bool tty = false, std::optional<QString> fgbg = std::nullopt)
{
    return {term, colorterm, program, kitty, ghostty, tty, fgbg};
}

} // namespace

TEST(TerminalCapabilities, RawValuesAreExact)
{
    EXPECT_EQ(rawValue(TerminalRenderMode::halfBlock), u"halfBlock"_qs);
    EXPECT_EQ(rawValue(ColorPreference::automatic), u"auto"_qs);
    EXPECT_EQ(rawValue(ThemePreference::automatic), u"auto"_qs);
    EXPECT_EQ(fromRawValue<TerminalRenderMode>(u"coloredBox"), TerminalRenderMode::coloredBox);
    EXPECT_FALSE(fromRawValue<TerminalRenderMode>(u"ColoredBox"));
    EXPECT_EQ(fromRawValue<ThemePreference>(u"auto"), ThemePreference::automatic);
    EXPECT_FALSE(fromRawValue<ThemePreference>(u"automatic"));
    EXPECT_EQ(fromRawValue<TerminalBackground>(u"light"), TerminalBackground::light);
    EXPECT_FALSE(fromRawValue<ColorPreference>(u" never"));
}

TEST(TerminalCapabilities, ModeFollowsKittyThenTruecolorSignals)
{
    const struct
    {
        TerminalEnvironment environment;
        TerminalRenderMode mode;
    } cases[] = {
        {env(u"xterm-kitty"_qs), TerminalRenderMode::kitty},
        {env(u"xterm-ghostty"_qs), TerminalRenderMode::kitty},
        {env(u"XTERM-KITTY"_qs), TerminalRenderMode::plainBox},
        {env({}, {}, u"Ghostty"_qs), TerminalRenderMode::kitty},
        {env({}, {}, {}, u""_qs), TerminalRenderMode::plainBox},
        {env({}, {}, {}, u"7"_qs), TerminalRenderMode::kitty},
        {env({}, {}, {}, {}, true), TerminalRenderMode::kitty},
        {env({}, u"TrueColor"_qs), TerminalRenderMode::halfBlock},
        {env({}, u"x-24BIT-y"_qs), TerminalRenderMode::halfBlock},
        {env({}, u"256color"_qs), TerminalRenderMode::plainBox},
        {env(), TerminalRenderMode::plainBox},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TerminalCapabilities::autoMode(c.environment), c.mode) << c.environment.term.value_or(u"-"_qs).toStdString();
}

TEST(TerminalCapabilities, ColourNeedsATerminalOnlyWhenAutomatic)
{
    const auto truecolorPipe = env({}, u"truecolor"_qs);
    const auto truecolorTTY = env({}, u"truecolor"_qs, {}, {}, false, true);
    EXPECT_FALSE(TerminalCapabilities::useColor(ColorPreference::automatic, truecolorPipe));
    EXPECT_TRUE(TerminalCapabilities::useColor(ColorPreference::automatic, truecolorTTY));
    EXPECT_TRUE(TerminalCapabilities::useColor(ColorPreference::always, env()));
    EXPECT_FALSE(TerminalCapabilities::useColor(ColorPreference::never, truecolorTTY));
}

TEST(TerminalCapabilities, BackgroundFromPreferenceThenCOLORFGBG)
{
    // No terminal on standard output: no probe, COLORFGBG decides, dark last.
    const struct
    {
        std::optional<QString> fgbg;
        TerminalBackground background;
    } cases[] = {{u"15;0"_qs, TerminalBackground::dark},       {u"0;15"_qs, TerminalBackground::light},
                 {u"7"_qs, TerminalBackground::light},         {u"15;8"_qs, TerminalBackground::light},
                 {u"15;default"_qs, TerminalBackground::dark}, {u";;"_qs, TerminalBackground::dark},
                 {u"0;+12"_qs, TerminalBackground::light},     {u"0;99999999999999999999999"_qs, TerminalBackground::light},
                 {std::nullopt, TerminalBackground::dark}};
    for (const auto &c : cases)
        EXPECT_EQ(TerminalCapabilities::detectBackground(ThemePreference::automatic, env({}, {}, {}, {}, false, false, c.fgbg)),
                  c.background)
            << c.fgbg.value_or(u"-"_qs).toStdString();
    // An explicit preference never looks further, even with a terminal on standard output.
    const auto tty = env({}, {}, {}, {}, false, true, u"0;15"_qs);
    EXPECT_EQ(TerminalCapabilities::detectBackground(ThemePreference::dark, tty), TerminalBackground::dark);
    EXPECT_EQ(TerminalCapabilities::detectBackground(ThemePreference::light, env()), TerminalBackground::light);
}

TEST(TerminalCapabilities, ReplyParsing)
{
    const struct
    {
        const char16_t *reply;
        std::optional<TerminalBackground> background;
    } cases[] = {
        {u"\x1b]11;rgb:ffff/ffff/ffff\x07", TerminalBackground::light},
        {u"\x1b]11;rgb:0000/0000/0000\x1b\\", TerminalBackground::dark},
        {u"\x1b]11;rgb:ffff/ffff\x07", std::nullopt},
        {u"\x1b]11;rgb:fffff/0/0\x07", std::nullopt},
        {u"rgb:ff/ff/ff/ff", TerminalBackground::light},
        {u"RGB:ff/ff/ff", std::nullopt},
        {u"rgb:8/8/8", TerminalBackground::light},
        {u"rgb:7/7/7", TerminalBackground::dark},
        {u"rgb://ff//00/00\x07", TerminalBackground::dark},
    };
    for (const auto &c : cases) {
        const auto rgb = TerminalCapabilities::parseOSC11Color(QStringView(c.reply));
        EXPECT_EQ(rgb.has_value(), c.background.has_value()) << QString::fromUtf16(c.reply).toStdString();
        if (rgb && c.background) {
            EXPECT_EQ(TerminalCapabilities::classifyBackground((*rgb)[0], (*rgb)[1], (*rgb)[2]), *c.background);
        }
    }
    EXPECT_EQ(TerminalCapabilities::parseHexComponent(u"8"), 8.0 / 15);
    EXPECT_EQ(TerminalCapabilities::parseHexComponent(u"8000xyz"), 32768.0 / 65535);
    EXPECT_FALSE(TerminalCapabilities::parseHexComponent(u"g"));
    EXPECT_EQ(TerminalCapabilities::classifyBackground(0.5, 0.5, 0.5), TerminalBackground::light);
    EXPECT_TRUE(TerminalCapabilities::replyComplete("abc\x07"));
    EXPECT_TRUE(TerminalCapabilities::replyComplete("a\x1b\\"));
    EXPECT_FALSE(TerminalCapabilities::replyComplete("a\x1b"));
    EXPECT_TRUE(TerminalCapabilities::attributesAnswered("\x1b]11;rgb:0/0/0\x07\x1b[?62;22c"));
    EXPECT_FALSE(TerminalCapabilities::attributesAnswered("\x1b[?62;22"));
}

TEST(TerminalCapabilities, SnapshotReadsTheProcessEnvironment)
{
    qputenv("GHOSTTY_RESOURCES_DIR", "/x");
    qputenv("COLORTERM", "");
    qunsetenv("KITTY_WINDOW_ID");
    auto snapshot = TerminalEnvironment::current();
    EXPECT_TRUE(snapshot.hasGhosttyMarker);
    EXPECT_EQ(snapshot.colorterm, QString());
    EXPECT_FALSE(snapshot.kittyWindowID);
    qunsetenv("GHOSTTY_RESOURCES_DIR");
    qputenv("SOMETHING", "GHOSTTY_X");
    snapshot = TerminalEnvironment::current();
    EXPECT_FALSE(snapshot.hasGhosttyMarker);
    qunsetenv("SOMETHING");
    qunsetenv("COLORTERM");
}
