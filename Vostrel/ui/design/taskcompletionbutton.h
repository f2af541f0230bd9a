#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace Vostrel {

class CompletionButton;
class DataManager;
class StatusPickerOnRightClickModifier;
class Status;
class Task;

// The completion button of one task: its effective status (the pending one while a closing
// waits) and a click that toggles done through the data manager. A recurring task whose date is
// still ahead shows the repeat symbol (secondary colour) instead and does nothing. A right click
// opens the status picker below the button (`statusPickerRequested`); the status chosen there
// goes through `chooseStatus`.
class TaskCompletionButton : public QWidget
{
    Q_OBJECT
public:
    TaskCompletionButton(DataManager *dataManager, Task *task, qreal size, bool emitsTail, QWidget *parent = nullptr);

    Task *task() const { return m_task; }
    // The button; none while the task is not actionable.
    CompletionButton *button() const { return m_button; }
    bool showsRepeatSymbol() const { return !m_button; }

    // What the picker shows as chosen: the pending status, else the status.
    Status *selection() const;
    // A status picked for the task; none changes nothing.
    void chooseStatus(Status *status);

    QSize sizeHint() const override;

Q_SIGNALS:
    void statusPickerRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QPointer<DataManager> m_dataManager;
    QPointer<Task> m_task;
    qreal m_size;
    bool m_emitsTail;
    CompletionButton *m_button = nullptr;
    QPointer<StatusPickerOnRightClickModifier> m_picker;
};

} // namespace Vostrel
