#include "Vostrel/ui/window/toolbarexportbuttonpopover.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/values/symbolimages.h"

namespace Vostrel {

ToolbarExportButtonPopover::ToolbarExportButtonPopover(ExportAction exportAction, QWidget *parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("analyticsExportMenu"));
    setFixedWidth(185);
    setFont(AppFont::system(13));
    const auto add = [this, &exportAction](const QString &title, const QString &image, AnalyticsExport::Format format) {
        QAction *action = addAction(SymbolImages::icon(SymbolImages::Catalogue::symbol, image), title);
        // The menu hides before an action triggers, so the export runs with the menu closed.
        connect(action, &QAction::triggered, this, [exportAction, format] {
            if (exportAction)
                exportAction(format);
        });
    };
    add(tr("Export as PDF"), QStringLiteral("ryx.pdf"), AnalyticsExport::Format::pdf);
    add(tr("Export as CSV"), QStringLiteral("ryx.spreadsheet"), AnalyticsExport::Format::csv);
}

} // namespace Vostrel
