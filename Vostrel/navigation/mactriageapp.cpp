#include "Vostrel/navigation/mactriageapp.h"

namespace Vostrel {

const QList<MacTriageApp> &allMacTriageApps()
{
    static const QList<MacTriageApp> apps{MacTriageApp::messages, MacTriageApp::whatsapp, MacTriageApp::mail};
    return apps;
}

QString toString(MacTriageApp app)
{
    switch (app) {
    case MacTriageApp::messages:
        return QStringLiteral("messages");
    case MacTriageApp::whatsapp:
        return QStringLiteral("whatsapp");
    case MacTriageApp::mail:
        return QStringLiteral("mail");
    }
    return {};
}

std::optional<MacTriageApp> macTriageAppFromString(QStringView text)
{
    for (MacTriageApp app : allMacTriageApps()) {
        if (toString(app) == text)
            return app;
    }
    return std::nullopt;
}

} // namespace Vostrel
