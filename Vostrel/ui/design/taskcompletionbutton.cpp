#include "Vostrel/ui/design/taskcompletionbutton.h"

#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/buttonglyph.h"
#include "Vostrel/ui/design/completionbutton.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/statuspicker.h"

#include <QtGui/QPainter>

#include <cmath>

namespace Vostrel {

TaskCompletionButton::TaskCompletionButton(DataManager *dataManager, Task *task, qreal size, bool emitsTail,
                                           QWidget *parent)
    : QWidget(parent), m_dataManager(dataManager), m_task(task), m_size(size), m_emitsTail(emitsTail)
{
    if (task) {
        for (auto signal : {&Task::statusChanged, &Task::pendingStatusChanged, &Task::statusIdChanged,
                            &Task::dateChanged, &Task::recurrenceChanged})
            connect(task, signal, this, &TaskCompletionButton::refresh);
    }
    refresh();
}

Status *TaskCompletionButton::selection() const
{
    if (!m_task)
        return nullptr;
    return m_task->pendingStatus() ? m_task->pendingStatus() : m_task->status();
}

void TaskCompletionButton::chooseStatus(Status *status)
{
    if (!status || !m_task || !m_dataManager)
        return;
    m_dataManager->setStatus({m_task.data()}, *status);
}

QSize TaskCompletionButton::sizeHint() const
{
    if (m_button)
        return m_button->sizeHint();
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

void TaskCompletionButton::refresh()
{
    const bool actionable = m_task && m_task->isActionable();
    if (!actionable) {
        delete m_button;
        m_button = nullptr;
        setFixedSize(sizeHint());
        update();
        return;
    }
    const StatusCategory category =
        m_task->pendingStatus() ? m_task->pendingStatus()->category() : m_task->statusCategory();
    if (!m_button) {
        m_button = new CompletionButton(category, m_size, m_emitsTail, this);
        connect(m_button, &CompletionButton::clicked, this, [this] {
            if (m_dataManager && m_task)
                m_dataManager->toggleStatusCategory(StatusCategory::done, {m_task.data()}, true);
        });
        // The picker belongs to the button: a task showing the repeat symbol offers none.
        m_picker = new StatusPickerOnRightClickModifier(
            m_button, {[this] { return selection(); }, [this](Status *status) { chooseStatus(status); }},
            m_dataManager);
        connect(m_picker, &StatusPickerOnRightClickModifier::presentedChanged, this, [this](bool presented) {
            if (presented)
                Q_EMIT statusPickerRequested();
        });
        m_button->show();
    } else {
        m_button->setStatusCategory(category);
    }
    setFixedSize(sizeHint());
    m_button->setGeometry(rect());
}

void TaskCompletionButton::paintEvent(QPaintEvent *)
{
    if (m_button)
        return;
    // The repeat symbol of a recurring task not yet due, in the secondary colour (dimmed no
    // further, so it keeps 4.5:1).
    QPainter painter(this);
    const QColor color = Theme::secondary(Theme::scheme(this));
    ButtonGlyph::paint(painter, QRectF(rect()), QStringLiteral("ryx.arrow.rotate"),
                       AppFont::size(AppFont::TextStyle::callout), color);
}

} // namespace Vostrel
