#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class QLabel;

namespace Vostrel {

class ModalHeaderButton;

// The title bar of a modal sheet: an optional back button, the title as plain text and a close
// button over the title's trailing end. The close button runs `onClose` when given, otherwise
// it closes the enclosing sheet through `dismissSheet`.
class ModalHeader : public QWidget
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit ModalHeader(const QString &title, Action onClose = {}, Action onBack = {}, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void setOnClose(Action onClose) { m_onClose = std::move(onClose); }
    void setOnBack(Action onBack);

    QLabel *titleLabel() const { return m_title; }
    ModalHeaderButton *closeButton() const { return m_close; }
    ModalHeaderButton *backButton() const { return m_back; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void close();

    QLabel *m_title;
    ModalHeaderButton *m_back;
    ModalHeaderButton *m_close;
    Action m_onClose;
    Action m_onBack;
};

} // namespace Vostrel
