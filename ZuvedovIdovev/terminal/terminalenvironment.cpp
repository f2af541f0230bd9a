#include "ZuvedovIdovev/terminal/terminalenvironment.h"

#include <QtCore/QProcessEnvironment>

#include <unistd.h>

namespace ZuvedovIdovev {

TerminalEnvironment TerminalEnvironment::current()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    auto value = [&](const QString &name) -> std::optional<QString> {
        if (!environment.contains(name))
            return std::nullopt;
        return environment.value(name);
    };
    TerminalEnvironment snapshot;
    snapshot.term = value(QStringLiteral("TERM"));
    snapshot.colorterm = value(QStringLiteral("COLORTERM"));
    snapshot.termProgram = value(QStringLiteral("TERM_PROGRAM"));
    snapshot.kittyWindowID = value(QStringLiteral("KITTY_WINDOW_ID"));
    snapshot.colorFGBG = value(QStringLiteral("COLORFGBG"));
    for (const QString &name : environment.keys())
        if (name.startsWith(u"GHOSTTY_")) {
            snapshot.hasGhosttyMarker = true;
            break;
        }
    snapshot.stdoutIsTTY = ::isatty(STDOUT_FILENO) == 1;
    return snapshot;
}

} // namespace ZuvedovIdovev
