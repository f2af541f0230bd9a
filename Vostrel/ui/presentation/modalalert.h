#pragma once

#include "Vostrel/ui/presentation/alertcontent.h"
#include "Vostrel/ui/presentation/presentationbinding.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QMessageBox;
class QWidget;

namespace Vostrel {

// An alert over a window shown while its binding holds a value: its content is built from the
// value when it opens, a button runs its operation and then the binding is cleared, and clearing
// the binding from code closes the alert without running anything. Texts are plain text.
class ModalAlert : public QObject
{
    Q_OBJECT
public:
    using Builder = std::function<std::optional<AlertContent>()>;

    ModalAlert(QWidget *window, PresentationBinding binding, Builder build);
    ~ModalAlert() override;

    QMessageBox *box() const;
    // The binding holds a value.
    bool isWanted() const { return m_binding.identifier().has_value(); }
    bool isOpen() const { return !m_box.isNull(); }

Q_SIGNALS:
    // The alert went away by a button or Escape, after its operation ran and the binding was
    // cleared.
    void finished();

public Q_SLOTS:
    // Call whenever the bound value may have changed.
    void sync();

private:
    void open();
    void close();

    QPointer<QWidget> m_window;
    PresentationBinding m_binding;
    Builder m_build;
    QPointer<QMessageBox> m_box;
    AlertContent m_content;
};

} // namespace Vostrel
