#pragma once

#include "Vostrel/values/settingspage.h"

#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// One of the main window's application-wide sheets, as any view may ask for it. The main
// window keeps one optional value and shows the sheet it names while it is set.
class PresentedSheet
{
public:
    enum class Kind {
        settings,
        importData,
        quickSearch,
        analyticsFilter,
        focus,
        calendarSettings,
        shortcuts,
        homeSettings,
        plugins,
        feedback,
        iPhoneApp,
    };

    static PresentedSheet settings(std::optional<SettingsPage> page = std::nullopt);
    static PresentedSheet importData(const QString &workspaceId);
    // The cases without payload.
    static PresentedSheet quickSearch() { return PresentedSheet(Kind::quickSearch); }
    static PresentedSheet analyticsFilter() { return PresentedSheet(Kind::analyticsFilter); }
    static PresentedSheet focus() { return PresentedSheet(Kind::focus); }
    static PresentedSheet calendarSettings() { return PresentedSheet(Kind::calendarSettings); }
    static PresentedSheet shortcuts() { return PresentedSheet(Kind::shortcuts); }
    static PresentedSheet homeSettings() { return PresentedSheet(Kind::homeSettings); }
    static PresentedSheet plugins() { return PresentedSheet(Kind::plugins); }
    static PresentedSheet feedback() { return PresentedSheet(Kind::feedback); }
    static PresentedSheet iPhoneApp() { return PresentedSheet(Kind::iPhoneApp); }

    Kind kind() const { return m_kind; }
    // The page the settings sheet opens at; none for other cases or without a page.
    std::optional<SettingsPage> page() const { return m_page; }
    // The workspace of importData; empty otherwise.
    QString workspaceId() const { return m_workspaceId; }

    // The case name; the payload is not part of it.
    QString id() const;

    // Same case and equal payloads.
    bool operator==(const PresentedSheet &other) const = default;

private:
    explicit PresentedSheet(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    std::optional<SettingsPage> m_page;
    QString m_workspaceId;
};

} // namespace Vostrel
