#pragma once

#include "Vostrel/focus/analyticsexport.h"

#include <QtWidgets/QMenu>

#include <functional>

namespace Vostrel {

// The analytics page's export choices: "Export as PDF" and "Export as CSV", 185 wide.
class ToolbarExportButtonPopover : public QMenu
{
    Q_OBJECT
public:
    using ExportAction = std::function<void(AnalyticsExport::Format)>;
    explicit ToolbarExportButtonPopover(ExportAction exportAction, QWidget *parent = nullptr);
};

} // namespace Vostrel
