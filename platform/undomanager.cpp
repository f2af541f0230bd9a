#include "platform/undomanager.h"

#include <QtCore/QTimer>

namespace Platform {

UndoManager::UndoManager(QObject *parent) : QObject(parent) {}

UndoManager::~UndoManager() = default;

UndoManager &UndoManager::shared()
{
    static UndoManager *manager = new UndoManager; // lives as long as the process
    return *manager;
}

UndoManager::Group &UndoManager::openGroup()
{
    if (!m_open) {
        m_open = Group{};
        // Without explicit grouping, everything registered in this event-loop turn is one step.
        if (m_groupsByEvent && m_explicitDepth == 0 && !m_closeScheduled && !m_undoing && !m_redoing) {
            m_closeScheduled = true;
            QTimer::singleShot(0, this, [this] {
                m_closeScheduled = false;
                if (m_explicitDepth == 0)
                    closeOpenGroup();
            });
        }
    }
    return *m_open;
}

void UndoManager::registerUndo(QObject *target, std::function<void()> action)
{
    if (!action)
        return;
    if (!m_undoing && !m_redoing)
        m_redoStack.clear();
    openGroup().actions.push_back(Action{QPointer<QObject>(target), target != nullptr, std::move(action)});
    Q_EMIT changed();
}

void UndoManager::setActionName(const QString &name)
{
    if (m_open) {
        m_open->name = name;
        return;
    }
    // Naming after the step was closed names the latest step.
    if (m_undoing) {
        if (!m_redoStack.empty())
            m_redoStack.back().name = name;
    } else if (!m_undoStack.empty()) {
        m_undoStack.back().name = name;
    }
    Q_EMIT changed();
}

void UndoManager::trimToLevels(std::vector<Group> &stack) const
{
    // The oldest steps go first.
    if (m_levels > 0 && int(stack.size()) > m_levels)
        stack.erase(stack.begin(), stack.begin() + (int(stack.size()) - m_levels));
}

void UndoManager::closeOpenGroup()
{
    if (!m_open)
        return;
    Group group = std::move(*m_open);
    m_open.reset();
    if (group.actions.empty())
        return;
    std::vector<Group> &stack = m_undoing ? m_redoStack : m_undoStack;
    stack.push_back(std::move(group));
    trimToLevels(stack);
    Q_EMIT changed();
}

bool UndoManager::canUndo() const
{
    return !m_undoStack.empty() || (m_open && !m_open->actions.empty() && !m_undoing && !m_redoing);
}

bool UndoManager::canRedo() const
{
    return !m_redoStack.empty();
}

QString UndoManager::undoActionName() const
{
    if (m_open && !m_open->actions.empty() && !m_undoing && !m_redoing)
        return m_open->name;
    return m_undoStack.empty() ? QString() : m_undoStack.back().name;
}

QString UndoManager::redoActionName() const
{
    return m_redoStack.empty() ? QString() : m_redoStack.back().name;
}

void UndoManager::runGroup(Group group)
{
    // Actions run newest first; inverses they register form one new group with the same name.
    m_open = Group{group.name, {}};
    for (auto it = group.actions.rbegin(); it != group.actions.rend(); ++it) {
        if (it->hasTarget && it->target.isNull())
            continue;
        it->run();
    }
}

void UndoManager::undo()
{
    if (m_undoing || m_redoing)
        return;
    if (m_explicitDepth == 0)
        closeOpenGroup();
    if (m_undoStack.empty())
        return;
    Group group = std::move(m_undoStack.back());
    m_undoStack.pop_back();
    m_undoing = true;
    runGroup(std::move(group));
    closeOpenGroup();
    m_undoing = false;
    Q_EMIT changed();
}

void UndoManager::redo()
{
    if (m_undoing || m_redoing)
        return;
    if (m_explicitDepth == 0)
        closeOpenGroup();
    if (m_redoStack.empty())
        return;
    Group group = std::move(m_redoStack.back());
    m_redoStack.pop_back();
    m_redoing = true;
    runGroup(std::move(group));
    closeOpenGroup();
    m_redoing = false;
    Q_EMIT changed();
}

void UndoManager::beginUndoGrouping()
{
    if (m_explicitDepth == 0)
        closeOpenGroup();
    ++m_explicitDepth;
    openGroup();
}

void UndoManager::endUndoGrouping()
{
    if (m_explicitDepth == 0)
        return;
    --m_explicitDepth;
    if (m_explicitDepth == 0)
        closeOpenGroup();
}

void UndoManager::removeAllActions()
{
    m_undoStack.clear();
    m_redoStack.clear();
    if (m_open)
        m_open->actions.clear();
    Q_EMIT changed();
}

void UndoManager::removeAllActions(QObject *target)
{
    const auto strip = [target](std::vector<Group> &stack) {
        for (Group &group : stack)
            std::erase_if(group.actions, [target](const Action &a) { return a.target == target; });
        std::erase_if(stack, [](const Group &g) { return g.actions.empty(); });
    };
    strip(m_undoStack);
    strip(m_redoStack);
    if (m_open)
        std::erase_if(m_open->actions, [target](const Action &a) { return a.target == target; });
    Q_EMIT changed();
}

void UndoManager::setLevelsOfUndo(int levels)
{
    m_levels = std::max(0, levels);
    trimToLevels(m_undoStack);
    trimToLevels(m_redoStack);
    Q_EMIT changed();
}

} // namespace Platform
