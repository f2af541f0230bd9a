#pragma once

#include "ZuvedovIdovev/parse/written.h"

#include <QtCore/QList>
#include <QtCore/QStringView>

namespace ZuvedovIdovev::MermaidParser {

// Cuts one flowchart source line into statements at ";" (when asked) and gives each its syntax
// copy. A ";" inside quotes, brackets, pipes or inline link text, or ending a character code
// such as "#quot;" outside a style statement, does not split. A "%%" at the start of a
// statement drops the rest of the line. Statements are trimmed; empty ones are dropped.
// One pass over the line; never fails.
QList<Written> splitStatements(QStringView line, bool splitAtSemicolons);

// The syntax copy of a whole text (no splitting), or an empty text when the splitter does not
// give back one statement of the text's own length.
QString syntaxCopy(QStringView text);

} // namespace ZuvedovIdovev::MermaidParser
