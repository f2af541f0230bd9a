#pragma once

#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// The environment signals that decide terminal output, as a value: built member-wise for any
// combination, or read from the running process.
struct TerminalEnvironment
{
    std::optional<QString> term;          // TERM
    std::optional<QString> colorterm;     // COLORTERM
    std::optional<QString> termProgram;   // TERM_PROGRAM
    std::optional<QString> kittyWindowID; // KITTY_WINDOW_ID
    bool hasGhosttyMarker = false;        // some variable's name starts with GHOSTTY_
    bool stdoutIsTTY = false;             // descriptor 1 is a terminal
    std::optional<QString> colorFGBG;     // COLORFGBG

    // Reads the process environment afresh on every call.
    static TerminalEnvironment current();

    friend bool operator==(const TerminalEnvironment &, const TerminalEnvironment &) = default;
};

} // namespace ZuvedovIdovev
