#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class QWidget;

namespace Vostrel {

// Calls `action` when the space bar is pressed without modifiers in `anchor`'s window, unless
// text is being edited or a web view has the keyboard, and swallows that press. Repeats do not
// count; `isEnabled` is read at each press.
class SpacePressMonitor : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    SpacePressMonitor(QWidget *anchor, bool isEnabled, Action action);
    ~SpacePressMonitor() override;

    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setAction(Action action) { m_action = std::move(action); }
    bool isInstalled() const { return m_installed; }
    void uninstall();

    // Whether keys given to `focus` belong to text editing or a web page.
    static bool takesText(const QWidget *focus);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool accepts(QObject *watched, const QEvent *event) const;

    QPointer<QWidget> m_anchor;
    bool m_enabled;
    Action m_action;
    bool m_installed = false;
};

} // namespace Vostrel
