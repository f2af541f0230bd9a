#pragma once

#include "ZuvedovIdovev/terminal/terminalenvironment.h"
#include "ZuvedovIdovev/terminal/terminalmodes.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <array>
#include <optional>

namespace ZuvedovIdovev {

// Decides how a program that writes diagrams to its standard output shows them: render mode,
// colour, and whether the terminal background is dark or light. Everything but the probe is a
// pure function of its arguments.
class TerminalCapabilities
{
public:
    static bool supportsKittyGraphics(const TerminalEnvironment &environment);
    static bool supportsTruecolor(const TerminalEnvironment &environment);
    static bool useColor(ColorPreference preference, const TerminalEnvironment &environment);
    // kitty, else halfBlock, else plainBox; never coloredBox.
    static TerminalRenderMode autoMode(const TerminalEnvironment &environment);
    // An explicit preference wins; `automatic` probes a terminal on standard output (0.2 s),
    // then reads COLORFGBG, then settles on dark.
    static TerminalBackground detectBackground(ThemePreference preference,
                                               const TerminalEnvironment &environment);

    // Asks the controlling terminal for its background colour and waits at most `timeout`
    // seconds. Only a process in the terminal's foreground group asks (a background one would
    // be stopped by the terminal driver); the terminal modes are restored and unread input is
    // discarded before returning, and the query ends with a device-attributes request whose
    // answer marks the end of the terminal's replies, so no reply is left behind as typed input.
    static std::optional<TerminalBackground> queryBackgroundOSC11(double timeout);
    // The same probe on a given terminal device path (the controlling one is "/dev/tty").
    static std::optional<TerminalBackground> queryBackgroundOSC11(const char *device, double timeout);

    // The "rgb:R/G/B" colour of a reply, each channel 0...1.
    static std::optional<std::array<double, 3>> parseOSC11Color(QStringView reply);
    // 1 to 4 leading hex digits scaled by 16^n − 1.
    static std::optional<double> parseHexComponent(QStringView piece);
    // A reply ends with BEL or ESC backslash.
    static bool replyComplete(const QByteArray &bytes);
    // The device-attributes answer (ESC [ ? … c) that closes the probe's replies.
    static bool attributesAnswered(const QByteArray &bytes);
    static TerminalBackground classifyBackground(double red, double green, double blue);
    static std::optional<TerminalBackground> backgroundFromCOLORFGBG(QStringView text);
};

} // namespace ZuvedovIdovev
