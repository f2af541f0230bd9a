#pragma once

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include "Vostrel/ui/window/toolbarpagesection.h"

#include <QtWidgets/QWidget>

#include <expected>
#include <optional>

namespace Vostrel {

class GlyphButton;
class NavigationManager;
class ToolbarNewTabButton;
class ToolbarTabStrip;

// The row at the top of the window, 52 high: the sidebar toggle, the tab strip with its
// new-tab button, then the focused page's controls and the "New" button. Its empty area moves
// the window.
class Toolbar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int stripHeight = 52;

    explicit Toolbar(const ToolbarPageSection::Managers &managers, QWidget *parent = nullptr);

    ToolbarTabStrip *tabStrip() const { return m_tabs; }
    GlyphButton *sidebarButton() const { return m_sidebarButton; }
    ToolbarNewTabButton *newTabButton() const { return m_newTabButton; }
    ToolbarPageSection *pageSection() const { return m_pageSection; }

    // The shortcut text of the option at `index` of a toolbar segmented control: "⌘1" to "⌘9",
    // none from the tenth on.
    static std::optional<QString> segmentShortcutText(int index);
    // Meeting links open only over https or the one meeting scheme ("facetime"); anything else
    // is refused.
    static bool isOpenableMeetingLink(const QUrl &url);
    // Opens a meeting link through the desktop; the reason when it cannot.
    static std::expected<void, QString> openMeetingLink(const QUrl &url);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void updateSidebarButton();

    QPointer<NavigationManager> m_navigation;
    GlyphButton *m_sidebarButton;
    ToolbarTabStrip *m_tabs;
    ToolbarNewTabButton *m_newTabButton;
    ToolbarPageSection *m_pageSection;
};

} // namespace Vostrel
