#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>

namespace AgentRuntime {

// A skill installed for a session: its main document and further files by relative path.
struct RuntimeSkill
{
    QString name;
    QString document;
    QMap<QString, QString> files;
    bool operator==(const RuntimeSkill &) const = default;
};

} // namespace AgentRuntime
