#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class QWidget;

namespace Vostrel {

// Calls `action` when a left or right button goes down inside `anchor`'s rectangle in its window;
// it only watches, so the click still reaches the widgets under the pointer. Installed only while
// enabled.
class ClickInsideMonitor : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    ClickInsideMonitor(QWidget *anchor, bool isEnabled, Action action);
    ~ClickInsideMonitor() override;

    void update(bool isEnabled, Action action);
    bool isInstalled() const { return m_installed; }
    void uninstall();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_anchor;
    Action m_action;
    bool m_installed = false;
};

} // namespace Vostrel
