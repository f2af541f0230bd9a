#pragma once

#include <QtCore/QString>

namespace Vostrel {

// Why an answer of the image-search service could not be used.
struct ImageSearchError
{
    enum class Kind { malformedJSON, unexpectedContent };
    Kind kind = Kind::unexpectedContent;
    QString message;
};

} // namespace Vostrel
