#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class QWidget;

namespace Vostrel {

// Takes right clicks and Control-clicks (Meta on this platform) inside `area` and calls `action`
// once for each; nothing below sees them. Every other mouse event goes through untouched.
class RightClickCatcher : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    RightClickCatcher(QWidget *area, Action action);
    ~RightClickCatcher() override;

    void setAction(Action action) { m_action = std::move(action); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_area;
    Action m_action;
    bool m_swallowRelease = false;
};

} // namespace Vostrel
