#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ZuvedovIdovev::MermaidParser {

// The inline formatting tags that labels drop ("<b>", "</i>", "<span class=x>"); "br" is kept.
const QStringList &strippedTags();

// The drawn text of a flowchart label: HTML ("&amp;", "&#35;", "&#x23;") and flowchart ("#quot;",
// "#35;") character references resolved, inline formatting tags removed. Line-break markup
// ("<br>" and backslash-n) is kept for the layout, and decoding never forms a line break that
// the source did not write literally: a reference or removal that would is left as written.
// Linear in the length of the text; never fails.
QString decodeLabel(const QString &text);

} // namespace ZuvedovIdovev::MermaidParser
