#pragma once

#include <QtCore/QLoggingCategory>

namespace MermaidRender {

// The diagram image renderer's logging category; messages never quote the diagram text.
Q_DECLARE_LOGGING_CATEGORY(lcRender)

} // namespace MermaidRender
