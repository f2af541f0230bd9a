#pragma once

#include <QtWidgets/QWidget>

#include <functional>

namespace Vostrel {

// A background placed behind transient content: a left press on the background itself (not on
// the content in front of it) ends text editing in the window and calls the dismiss action.
// Hovering, scrolling and right presses pass through to whatever lies behind it, and no event
// is ever swallowed. It lies just under the content, reaching 100 points past it on every side.
class DismissBackground : public QWidget
{
    Q_OBJECT
public:
    static constexpr int overhang = 100;

    DismissBackground(std::function<void()> onDismiss, QWidget *content);
    ~DismissBackground() override;

    // Replaces the action; a later press calls only this one.
    void setOnDismiss(std::function<void()> onDismiss);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitContent();

    std::function<void()> m_onDismiss;
    QWidget *m_content;
};

} // namespace Vostrel
