#pragma once

#include "ZuvedovIdovev/model/packetdiagram.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The number reader of the chart grammars: the whole text is one C-locale floating-point
// number (decimal or hexadecimal), with no blank before or anything after it. Infinite and
// not-a-number results give nothing; finite ones are clamped to plus or minus 1e12.
std::optional<double> parseNumber(QStringView text);

// An optional sign and decimal digits, nothing else, within the 64-bit range.
std::optional<qint64> parsePacketInteger(QStringView text);

// The packet grammar: "title " lines and "range: label" lines; no diagram without a field.
std::optional<PacketDiagram> parsePacket(const QList<QString> &lines);

// Count-form fields end at this bit at the latest.
inline constexpr qint64 packetMaxCountEnd = 4096;

std::optional<MermaidDiagram> packetGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
