#pragma once

#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// A note an agent or the voice capture creates.
struct DataChangeNote
{
    QString title;
    std::optional<QString> text;
};

} // namespace Vostrel
