#pragma once

#include "Vostrel/ui/design/animatedvalue.h"
#include "Vostrel/ui/design/styledwidget.h"
#include "Vostrel/values/icon.h"

#include <QtCore/QVariant>

#include <optional>

namespace Vostrel {

// One tab of a segmented control: its id, title (also its tooltip and accessible name) and
// optional icon.
struct SegmentedTab
{
    QVariant id;
    QString title;
    std::optional<Icon> icon;
};

enum class SegmentedControlStyle { rectangle, capsule };

// The application's segmented picker: a row of tabs, optionally over a track, with a selection
// indicator that slides to the selected tab on a spring (response 0.3, damping 1). Hidden titles
// become tooltips. Alt+1 to Alt+9 select the first nine tabs.
class SegmentedControl : public StyledWidget
{
    Q_OBJECT
public:
    struct Options
    {
        bool showsTitles = true;
        bool showsIcons = true;
        bool showsTrack = true;
        SegmentedControlStyle style = SegmentedControlStyle::rectangle;
        QString selectionFillName = QStringLiteral("Background2Transparent");
        qreal height = 31;
    };

    SegmentedControl(QList<SegmentedTab> tabs, QVariant selected, Options options, QWidget *parent = nullptr);

    QVariant selectedId() const { return m_selected; }
    // Sets the selection as the binding's owner would; the indicator slides there.
    void setSelectedId(const QVariant &id);
    const QList<SegmentedTab> &tabs() const { return m_tabs; }

    // Layout, in this widget's coordinates.
    QRectF tabRect(int index) const;
    QRectF indicatorRect() const;
    // The separator after `index` and whether it shows (rectangle style only).
    bool separatorVisible(int index) const;
    QColor tabTextColor(int index) const;
    static QKeySequence shortcutFor(int index);

    QWidget *tabWidget(int index) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void selectedIdChanged(const QVariant &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int selectedIndex() const;
    QRectF innerRect() const;
    qreal tabContentWidth(int index) const;
    QRectF targetIndicator() const;
    void moveIndicator(bool animated);
    void layoutTabs();

    QList<SegmentedTab> m_tabs;
    QVariant m_selected;
    Options m_options;
    bool m_hasAppeared = false;
    AnimatedValue m_x;
    AnimatedValue m_width;
    QList<QWidget *> m_tabWidgets;
};

} // namespace Vostrel
