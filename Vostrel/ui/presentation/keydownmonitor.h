#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class QWidget;

namespace Vostrel {

// Calls `action` when `key` is pressed with exactly `modifiers` (keypad aside) in the window of
// `anchor`, and swallows that press; the same press in another window goes on. It acts once per
// press, on the window's delivery, and claims the key from shortcuts first.
class KeyDownMonitor : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    KeyDownMonitor(QWidget *anchor, int key, Qt::KeyboardModifiers modifiers, Action action);
    ~KeyDownMonitor() override;

    void setAction(Action action) { m_action = std::move(action); }
    bool isInstalled() const { return m_installed; }
    void uninstall();

    // Whether a press of `key` with `modifiers` is the one watched for.
    bool matches(int key, Qt::KeyboardModifiers modifiers) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_anchor;
    int m_key;
    Qt::KeyboardModifiers m_modifiers;
    Action m_action;
    bool m_installed = false;
};

} // namespace Vostrel
