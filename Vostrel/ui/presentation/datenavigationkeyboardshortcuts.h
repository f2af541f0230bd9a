#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class QWidget;

namespace Vostrel {

// Steps a date view back and forth with Ctrl+Left and Ctrl+Right (Command on the original
// platform) while its window is active, leaving the arrows to text being edited. Holding the keys
// steps once: repeats are swallowed.
class DateNavigationKeyboardShortcuts : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    DateNavigationKeyboardShortcuts(QWidget *anchor, Action onPrevious, Action onNext);
    ~DateNavigationKeyboardShortcuts() override;

    // The actions of the latest update are the ones called.
    void setActions(Action onPrevious, Action onNext);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The action for this press, none when the press is not ours.
    const Action *selected(QObject *watched, const QEvent *event) const;

    QPointer<QWidget> m_anchor;
    Action m_onPrevious;
    Action m_onNext;
};

} // namespace Vostrel
