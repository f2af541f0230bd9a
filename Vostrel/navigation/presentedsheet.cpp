#include "Vostrel/navigation/presentedsheet.h"

namespace Vostrel {

PresentedSheet PresentedSheet::settings(std::optional<SettingsPage> page)
{
    PresentedSheet sheet(Kind::settings);
    sheet.m_page = page;
    return sheet;
}

PresentedSheet PresentedSheet::importData(const QString &workspaceId)
{
    PresentedSheet sheet(Kind::importData);
    sheet.m_workspaceId = workspaceId;
    return sheet;
}

QString PresentedSheet::id() const
{
    switch (m_kind) {
    case Kind::settings: return QStringLiteral("settings");
    case Kind::importData: return QStringLiteral("importData");
    case Kind::quickSearch: return QStringLiteral("quickSearch");
    case Kind::analyticsFilter: return QStringLiteral("analyticsFilter");
    case Kind::focus: return QStringLiteral("focus");
    case Kind::calendarSettings: return QStringLiteral("calendarSettings");
    case Kind::shortcuts: return QStringLiteral("shortcuts");
    case Kind::homeSettings: return QStringLiteral("homeSettings");
    case Kind::plugins: return QStringLiteral("plugins");
    case Kind::feedback: return QStringLiteral("feedback");
    case Kind::iPhoneApp: return QStringLiteral("iPhoneApp");
    }
    return {};
}

} // namespace Vostrel
