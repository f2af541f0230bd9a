#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// The other desktop applications whose recent conversations triage reads.
enum class MacTriageApp { messages, whatsapp, mail };

const QList<MacTriageApp> &allMacTriageApps();
QString toString(MacTriageApp app);
std::optional<MacTriageApp> macTriageAppFromString(QStringView text);

inline size_t qHash(MacTriageApp app, size_t seed = 0) noexcept
{
    return ::qHash(toString(app), seed);
}

} // namespace Vostrel
