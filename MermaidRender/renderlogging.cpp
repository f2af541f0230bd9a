#include "MermaidRender/renderlogging.h"

namespace MermaidRender {

Q_LOGGING_CATEGORY(lcRender, "vostrel.diagramrender")

} // namespace MermaidRender
