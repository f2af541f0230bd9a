#pragma once

#include <QtCore/QLoggingCategory>

namespace ZuvedovIdovev {

// The diagram library's one logging category. Diagram text is the user's own: messages name
// the problem and the line, never the text itself.
Q_DECLARE_LOGGING_CATEGORY(lcDiagrams)

} // namespace ZuvedovIdovev
