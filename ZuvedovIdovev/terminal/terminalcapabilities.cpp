#include "ZuvedovIdovev/terminal/terminalcapabilities.h"

#include "ZuvedovIdovev/text/diagramnumbers.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QStringDecoder>

#include <cerrno>
#include <chrono>
#include <cmath>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace ZuvedovIdovev {

namespace {

using Clock = std::chrono::steady_clock;

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The background query, then a primary device-attributes request: terminals answer in order,
// so the attributes answer means every reply to the query has been read.
constexpr char query[] = "\x1b]11;?\x1b\\\x1b[c";

} // namespace

bool TerminalCapabilities::supportsKittyGraphics(const TerminalEnvironment &environment)
{
    if (environment.term == u"xterm-kitty"_qs || environment.term == u"xterm-ghostty"_qs)
        return true;
    if (environment.kittyWindowID && !environment.kittyWindowID->isEmpty())
        return true;
    if (environment.hasGhosttyMarker)
        return true;
    return environment.termProgram && environment.termProgram->toLower() == u"ghostty"_qs;
}

bool TerminalCapabilities::supportsTruecolor(const TerminalEnvironment &environment)
{
    if (!environment.colorterm)
        return false;
    const QString lower = environment.colorterm->toLower();
    return lower.contains(u"truecolor"_qs) || lower.contains(u"24bit"_qs);
}

bool TerminalCapabilities::useColor(ColorPreference preference, const TerminalEnvironment &environment)
{
    switch (preference) {
    case ColorPreference::always:
        return true;
    case ColorPreference::never:
        return false;
    case ColorPreference::automatic:
        break;
    }
    return environment.stdoutIsTTY && supportsTruecolor(environment);
}

TerminalRenderMode TerminalCapabilities::autoMode(const TerminalEnvironment &environment)
{
    if (supportsKittyGraphics(environment))
        return TerminalRenderMode::kitty;
    if (supportsTruecolor(environment))
        return TerminalRenderMode::halfBlock;
    return TerminalRenderMode::plainBox;
}

TerminalBackground TerminalCapabilities::detectBackground(ThemePreference preference,
                                                          const TerminalEnvironment &environment)
{
    switch (preference) {
    case ThemePreference::dark:
        return TerminalBackground::dark;
    case ThemePreference::light:
        return TerminalBackground::light;
    case ThemePreference::automatic:
        break;
    }
    if (environment.stdoutIsTTY)
        if (const auto answer = queryBackgroundOSC11(0.2))
            return *answer;
    if (environment.colorFGBG)
        if (const auto answer = backgroundFromCOLORFGBG(*environment.colorFGBG))
            return *answer;
    return TerminalBackground::dark;
}

std::optional<TerminalBackground> TerminalCapabilities::queryBackgroundOSC11(double timeout)
{
    return queryBackgroundOSC11("/dev/tty", timeout);
}

std::optional<TerminalBackground> TerminalCapabilities::queryBackgroundOSC11(const char *device, double timeout)
{
    const int fd = ::open(device, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    auto closing = qScopeGuard([fd] { ::close(fd); });
    if (::isatty(fd) != 1)
        return std::nullopt;
    // Changing modes, writing or reading from a background group would stop this process.
    const pid_t foreground = ::tcgetpgrp(fd);
    if (foreground == -1 || foreground != ::getpgrp())
        return std::nullopt;
    termios saved{};
    if (::tcgetattr(fd, &saved) != 0)
        return std::nullopt;
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ICANON | ECHO);
    if (::tcsetattr(fd, TCSANOW, &quiet) != 0)
        return std::nullopt;
    // Restoring with a flush drops any reply bytes that arrived but were not read.
    auto restoring = qScopeGuard([fd, &saved] { ::tcsetattr(fd, TCSAFLUSH, &saved); });

    ssize_t written = -1;
    do {
        written = ::write(fd, query, sizeof query - 1);
    } while (written < 0 && errno == EINTR);
    if (written < 1)
        return std::nullopt;

    const double seconds = std::isfinite(timeout) ? std::clamp(timeout, 0.0, 3600.0) : 0.0;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
    QByteArray reply;
    while (Clock::now() < deadline) {
        const auto left = std::chrono::duration<double, std::milli>(deadline - Clock::now()).count();
        const int waitMs = int(std::max<qint64>(DiagramNumbers::truncated(left).value_or(0), 0));
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, waitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[256];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        reply.append(buffer, got);
        if (attributesAnswered(reply))
            break;
    }
    restoring.dismiss();
    ::tcsetattr(fd, TCSAFLUSH, &saved); // before parsing: the terminal is back as it was

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(reply);
    if (decoder.hasError())
        return std::nullopt;
    const auto rgb = parseOSC11Color(text);
    if (!rgb)
        return std::nullopt;
    return classifyBackground((*rgb)[0], (*rgb)[1], (*rgb)[2]);
}

std::optional<std::array<double, 3>> TerminalCapabilities::parseOSC11Color(QStringView reply)
{
    const qsizetype at = reply.indexOf(u"rgb:");
    if (at < 0)
        return std::nullopt;
    QStringView rest = reply.mid(at + 4);
    for (qsizetype i = 0; i < rest.size(); ++i)
        if (rest[i] == u'\x1b' || rest[i] == u'\x07') {
            rest = rest.left(i);
            break;
        }
    const auto pieces = rest.split(u'/', Qt::SkipEmptyParts);
    if (pieces.size() < 3)
        return std::nullopt;
    std::array<double, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
        const auto value = parseHexComponent(pieces[i]);
        if (!value)
            return std::nullopt;
        rgb[size_t(i)] = *value;
    }
    return rgb;
}

std::optional<double> TerminalCapabilities::parseHexComponent(QStringView piece)
{
    qsizetype n = 0;
    while (n < piece.size() && isHexDigit(piece[n]))
        ++n;
    if (n < 1 || n > 4)
        return std::nullopt;
    bool ok = false;
    const uint value = piece.left(n).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return double(value) / double((1u << (4 * n)) - 1);
}

bool TerminalCapabilities::replyComplete(const QByteArray &bytes)
{
    return bytes.contains('\x07') || bytes.contains("\x1b\\");
}

bool TerminalCapabilities::attributesAnswered(const QByteArray &bytes)
{
    for (qsizetype at = bytes.indexOf("\x1b[?"); at >= 0; at = bytes.indexOf("\x1b[?", at + 1)) {
        qsizetype i = at + 3;
        while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';'))
            ++i;
        if (i < bytes.size() && bytes[i] == 'c')
            return true;
    }
    return false;
}

TerminalBackground TerminalCapabilities::classifyBackground(double red, double green, double blue)
{
    const double lightness = 0.2126 * red + 0.7152 * green + 0.0722 * blue;
    return lightness >= 0.5 ? TerminalBackground::light : TerminalBackground::dark;
}

std::optional<TerminalBackground> TerminalCapabilities::backgroundFromCOLORFGBG(QStringView text)
{
    const auto pieces = text.split(u';', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = pieces.last().toLongLong(&ok, 10);
    if (!ok) {
        // A number too long for 64 bits is still a number: its sign decides.
        const QStringView last = pieces.last();
        qsizetype i = (last.startsWith(u'+') || last.startsWith(u'-')) ? 1 : 0;
        if (i >= last.size())
            return std::nullopt;
        for (qsizetype j = i; j < last.size(); ++j)
            if (last[j] < u'0' || last[j] > u'9')
                return std::nullopt;
        return last.startsWith(u'-') ? TerminalBackground::dark : TerminalBackground::light;
    }
    return value >= 7 ? TerminalBackground::light : TerminalBackground::dark;
}

} // namespace ZuvedovIdovev
