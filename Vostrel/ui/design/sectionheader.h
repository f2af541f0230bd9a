#pragma once

#include "Vostrel/values/icon.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace Vostrel {

class AddButton;
class SectionHeaderTitleTextField;
class Task;

// The header row above a section of an item collection: an optional icon or colour dot and the
// title (editable in place when the owner binds it), then at the trailing edge a "Reschedule"
// menu for overdue tasks, "Dismiss All" and "Keep All", and an add button named after the kind of
// item. It keeps no state: the owner gives every value and closure and builds it again.
class SectionHeader : public QWidget
{
    Q_OBJECT
public:
    using Action = std::function<void()>;
    // Fills the reschedule menu for the tasks; the owner supplies the schedule choices.
    using ScheduleMenu = std::function<void(class QMenu *menu, const QList<Task *> &tasks)>;

    struct Binding
    {
        QString value;
        std::function<void(const QString &)> set;
    };

    struct Fields
    {
        std::optional<Icon> icon;
        std::optional<QColor> iconColor;
        QString title;
        QString itemsUnit;
        std::optional<Binding> editableTitle;
        QString placeholder;
        QList<Task *> rescheduleTasks;
        std::optional<QColor> colorIndicator;
        bool isSectionEmpty = false;
        Action onTap;
        Action onAdd;
        Action onDismissAll;
        Action onKeepAll;
        ScheduleMenu rescheduleMenu;
    };

    explicit SectionHeader(Fields fields, QWidget *parent = nullptr);

    const Fields &fields() const { return m_fields; }
    SectionHeaderTitleTextField *titleField() const { return m_title; }
    // The leading icon slot (icon or dot); none when neither is given.
    QWidget *iconSlot() const { return m_iconSlot; }
    QToolButton *rescheduleButton() const { return m_reschedule; }
    // The trailing buttons in order: dismiss all, keep all, add (those present).
    QList<AddButton *> buttons() const { return m_buttons; }
    QWidget *pill() const { return m_pill; }

private:
    Fields m_fields;
    QWidget *m_pill = nullptr;
    QWidget *m_iconSlot = nullptr;
    SectionHeaderTitleTextField *m_title = nullptr;
    QToolButton *m_reschedule = nullptr;
    QList<AddButton *> m_buttons;
};

} // namespace Vostrel
