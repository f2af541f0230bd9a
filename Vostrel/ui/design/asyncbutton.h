#pragma once

#include "Vostrel/values/colorscheme.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <optional>


namespace Vostrel {

class ArcSpinner;

// A button whose action is asynchronous work. From the click until the work reports done the
// button is busy: its label stays in place but hidden (so the size does not change), a small
// spinner shows where it was, and further clicks do nothing. A caller doing its own waiting can
// make it busy through `setLoading`.
class AsyncButton : public QWidget
{
    Q_OBJECT
public:
    // The action receives a completion to call when its work is done (from the GUI thread).
    using Action = std::function<void(std::function<void()> done)>;

    // `label` is the visible content and takes the clicks (it must emit `clicked()`); it
    // becomes a child of the button.
    AsyncButton(QWidget *label, Action action, QWidget *parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    bool isPerformingTask() const { return m_performing; }
    bool isBusy() const { return m_loading || m_performing; }
    // The spinner's colour scheme; unset means the surroundings'.
    void setProgressColorScheme(std::optional<ColorScheme> scheme);
    ArcSpinner *spinner() const { return m_spinner; }
    QWidget *label() const { return m_label; }


    QSize sizeHint() const override;

public Q_SLOTS:
    // Starts the action, unless busy.
    void click();

Q_SIGNALS:
    void busyChanged(bool busy);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    QWidget *m_label;
    Action m_action;
    ArcSpinner *m_spinner;
    bool m_loading = false;
    bool m_performing = false;
    quint64 m_run = 0;
};

} // namespace Vostrel
