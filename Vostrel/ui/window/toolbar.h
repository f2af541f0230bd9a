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
// the window. The page controls take their compact forms whenever their full forms would leave
// the tab strip less room than its minimum (the selected tab); the strip takes what is left.
class Toolbar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int stripHeight = 52;
    // The least room between the new-tab button and the page controls.
    static constexpr int pageSectionSpacing = 8;

    explicit Toolbar(const ToolbarPageSection::Managers &managers, QWidget *parent = nullptr);

    ToolbarTabStrip *tabStrip() const { return m_tabs; }
    GlyphButton *sidebarButton() const { return m_sidebarButton; }
    ToolbarNewTabButton *newTabButton() const { return m_newTabButton; }
    ToolbarPageSection *pageSection() const { return m_pageSection; }
    bool isCompact() const { return m_pageSection->isCompact(); }
    // The width the row needs with the page controls in either form and the strip at its minimum.
    int widthNeeded(bool compact);

    // The shortcut text of the option at `index` of a toolbar segmented control: "⌘1" to "⌘9",
    // none from the tenth on.
    static std::optional<QString> segmentShortcutText(int index);
    // Meeting links open only over https or the one meeting scheme ("facetime"); anything else
    // is refused.
    static bool isOpenableMeetingLink(const QUrl &url);
    // Opens a meeting link through the desktop; the reason when it cannot.
    static std::expected<void, QString> openMeetingLink(const QUrl &url);

Q_SIGNALS:
    void compactChanged(bool compact);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void updateSidebarButton();
    void updateCompact();

    QPointer<NavigationManager> m_navigation;
    GlyphButton *m_sidebarButton;
    ToolbarTabStrip *m_tabs;
    ToolbarNewTabButton *m_newTabButton;
    ToolbarPageSection *m_pageSection;
};

} // namespace Vostrel
