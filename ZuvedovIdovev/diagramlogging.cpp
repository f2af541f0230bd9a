#include "ZuvedovIdovev/diagramlogging.h"

namespace ZuvedovIdovev {

Q_LOGGING_CATEGORY(lcDiagrams, "vostrel.diagrams")

} // namespace ZuvedovIdovev
