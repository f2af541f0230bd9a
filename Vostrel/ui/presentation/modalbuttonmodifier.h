#pragma once

#include <QtWidgets/QWidget>

#include <functional>

namespace Vostrel {

class AsyncButton;
class MainButton;

// A modal form with its main action: a full-width primary button pinned to the bottom, over the
// content, which runs on behind it and fades out within the bottom 53 points. The action is
// asynchronous: while it runs the button shows a spinner and takes no second press. Ctrl+Return
// presses it from anywhere in the form (a multi-line field leaves that combination alone).
class ModalButtonModifier : public QWidget
{
    Q_OBJECT
public:
    // The action receives a completion to call when its work is done.
    using Action = std::function<void(std::function<void()> done)>;

    static constexpr qreal fadeHeight = 53;
    static constexpr qreal barPadding = 20;

    ModalButtonModifier(QWidget *content, const QString &title, Action action, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    AsyncButton *button() const { return m_button; }
    MainButton *label() const { return m_label; }
    // The opacity the content is drawn at `y` points from its top.
    qreal contentOpacityAt(qreal y) const;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_content;
    MainButton *m_label;
    AsyncButton *m_button;
};

} // namespace Vostrel
