#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class QLineEdit;

namespace Vostrel {

class DataManager;
class Status;

// A searchable list of the statuses a data manager holds (names containing the search text,
// ignoring case). Picking one writes it through `selection` and then closes the picker through
// the environment's `dismissPicker`, or `dismissPopover` when no picker dismissal is set.
class StatusPicker : public QWidget
{
    Q_OBJECT
public:
    struct Selection
    {
        std::function<Status *()> get;
        std::function<void(Status *)> set;
    };

    static constexpr qreal rowHeight = 28;

    StatusPicker(DataManager *dataManager, Selection selection, qreal width, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    // The statuses shown, in listing order.
    QList<Status *> entries() const;
    int highlighted() const { return m_highlighted; }
    // Row `index` in this widget's coordinates.
    QRect rowRect(int index) const;
    void pick(Status *status);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refilter();
    void restyle();
    int rowAt(const QPoint &point) const;
    int listTop() const;

    QPointer<DataManager> m_dataManager;
    Selection m_selection;
    qreal m_width;
    QLineEdit *m_search = nullptr;
    QList<QPointer<Status>> m_entries;
    int m_highlighted = -1;
    int m_hovered = -1;
};

// Lets a right click or Control-click on `view` open a status picker below it, in a custom
// popover 11 points away; left clicks still reach the view. The picker's choice goes through
// `selection`, and picking closes the popover.
class StatusPickerOnRightClickModifier : public QObject
{
    Q_OBJECT
public:
    static constexpr qreal pickerWidth = 210;

    // `dataManager` none: the one of `view`'s environment.
    StatusPickerOnRightClickModifier(QWidget *view, StatusPicker::Selection selection,
                                     DataManager *dataManager = nullptr);

    bool isPresented() const { return m_isPresented; }
    void setPresented(bool presented);
    class CustomPopover *popover() const { return m_popover; }

Q_SIGNALS:
    void presentedChanged(bool presented);

private:
    QPointer<QWidget> m_view;
    StatusPicker::Selection m_selection;
    QPointer<DataManager> m_dataManager;
    class CustomPopover *m_popover = nullptr;
    bool m_isPresented = false;
};

} // namespace Vostrel
