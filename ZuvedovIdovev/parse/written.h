#pragma once

#include <QtCore/QString>

namespace ZuvedovIdovev::MermaidParser {

// A flowchart statement as written together with its syntax copy: the same length, with label
// content (quoted text, bracket, pipe and inline link labels) replaced by the mask character,
// so that structural tests never mistake label text for syntax. Every rewrite changes both
// fields at the same positions.
struct Written
{
    static constexpr char16_t mask = 0x0001;

    QString text;
    QString syntax;

    friend bool operator==(const Written &, const Written &) = default;
};

} // namespace ZuvedovIdovev::MermaidParser
