#pragma once

#include "Vostrel/navigation/navigationpage.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class QLineEdit;

namespace Vostrel {

class DataManager;
class FeatureManager;
class NavigationManager;

// The searchable page picker of the new-tab button and of a tab segment: the sidebar's pages,
// then every list and agent, and with a query the notes too, narrowed to titles containing the
// query. Picking a page hands it to `choose` and then closes the popover the picker sits in.
class ToolbarNewTabPopover : public QWidget
{
    Q_OBJECT
public:
    using Choose = std::function<void(const NavigationPage &page)>;

    static constexpr int pickerWidth = 210;
    static constexpr int rowHeight = 28;

    // The pages offered for `query`: the fixed pages for it, then (with the tasks or notes
    // feature on) the lists in outline order, then the agents by rank; with a query only the
    // lists and agents whose titles contain it, followed by the matching notes (with the notes
    // feature on), newest change first. Missing managers offer nothing of theirs.
    static QList<NavigationPage> pages(const NavigationManager *navigation, const FeatureManager *features,
                                       const DataManager *data, const QString &query);

    ToolbarNewTabPopover(NavigationManager *navigation, FeatureManager *features, DataManager *data, Choose choose,
                         QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    // The pages on show, in order.
    const QList<NavigationPage> &entries() const { return m_entries; }
    int highlighted() const { return m_highlighted; }
    void pick(const NavigationPage &page);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Rows;
    void refilter();
    void restyle();
    void setHighlighted(int row);

    QPointer<NavigationManager> m_navigation;
    QPointer<FeatureManager> m_features;
    QPointer<DataManager> m_data;
    Choose m_choose;
    QLineEdit *m_search = nullptr;
    Rows *m_rows = nullptr;
    QList<NavigationPage> m_entries;
    int m_highlighted = -1;
};

} // namespace Vostrel
