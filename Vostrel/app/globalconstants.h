#pragma once

#include "Vostrel/app/animation.h"
#include "Vostrel/app/scrollindicatorvisibility.h"
#include "Vostrel/values/icon.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>

namespace Vostrel {

// Process-wide constants, each made once on first use and never changed afterwards.

// Spring of the islands, focus pickers, settings swatches, comments, sidebar headers and
// agent bars.
const Animation &standardSpring();
// Hover and press states of buttons and rows.
const Animation &quickEaseAnimation();
// The list create-and-edit modal.
const Animation &listModalSpring();
ScrollIndicatorVisibility defaultScrollIndicators();
// Points, width and height of the sidebar's account and workspace button icons.
double sidebarButtonIconSize();
// Shown for a list without an icon of its own.
const Icon &defaultListIcon();

struct BackendConfigurationError
{
    QString message;
    bool operator==(const BackendConfigurationError &) const = default;
};

// The setting that holds the hosted backend project's address, and its value when unset.
inline constexpr auto backendProjectURLSettingKey = u"backendProjectURL";
inline constexpr auto defaultBackendProjectURLText = u"https://backend.vostrel.app";

// An absolute address with a scheme and a host; anything else is refused.
std::expected<QUrl, BackendConfigurationError> parseBackendProjectURL(const QString &text);
// The backend address read from the standard settings at the first call (the default when
// the setting is absent); later changes of the setting count only from the next start.
const std::expected<QUrl, BackendConfigurationError> &configuredBackendProjectURL();
// As configuredBackendProjectURL(); the program cannot work without its backend, so an
// invalid configured address stops it with the configuration error.
QUrl backendProjectURL();

} // namespace Vostrel
