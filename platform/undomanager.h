#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace Platform {

// Undo and redo with the semantics callers expect from the desktop: an action registered
// while undoing becomes the redo step, one registered while redoing becomes an undo step,
// and any other registration clears the redo stack. Registrations made in one turn of the
// event loop form one group unless grouping is managed explicitly.
class UndoManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY changed)
public:
    explicit UndoManager(QObject *parent = nullptr);
    ~UndoManager() override;

    static UndoManager &shared(); // the main window's manager

    // `action` runs on undo (or redo) while `target` lives; it usually registers its inverse.
    void registerUndo(QObject *target, std::function<void()> action);
    void setActionName(const QString &name); // names the group being built

    bool canUndo() const;
    bool canRedo() const;
    QString undoActionName() const;
    QString redoActionName() const;
    bool isUndoing() const { return m_undoing; }
    bool isRedoing() const { return m_redoing; }

    void undo();
    void redo();

    void beginUndoGrouping();
    void endUndoGrouping();
    bool groupsByEvent() const { return m_groupsByEvent; }
    void setGroupsByEvent(bool on) { m_groupsByEvent = on; }

    void removeAllActions();
    void removeAllActions(QObject *target);

    int levelsOfUndo() const { return m_levels; } // 0: unlimited
    void setLevelsOfUndo(int levels);

Q_SIGNALS:
    void changed();

private:
    struct Action
    {
        QPointer<QObject> target;
        bool hasTarget = false; // an action without a target runs as long as it is kept
        std::function<void()> run;
    };
    struct Group
    {
        QString name;
        std::vector<Action> actions;
    };
    void closeOpenGroup();
    void trimToLevels(std::vector<Group> &stack) const;
    Group &openGroup();
    void runGroup(Group group);

    std::vector<Group> m_undoStack;
    std::vector<Group> m_redoStack;
    std::optional<Group> m_open;   // group being built
    int m_explicitDepth = 0;
    bool m_closeScheduled = false;
    bool m_undoing = false;
    bool m_redoing = false;
    bool m_groupsByEvent = true;
    int m_levels = 0;
};

} // namespace Platform
