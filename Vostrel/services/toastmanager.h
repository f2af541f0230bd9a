#pragma once

#include "Vostrel/values/toasttype.h"

#include <QtCore/QObject>

#include <optional>

namespace Vostrel {

// The one toast on screen. Setting a toast shows it (replacing the one shown); setting none
// takes it away. Main thread only.
class ToastManager : public QObject
{
    Q_OBJECT
public:
    explicit ToastManager(QObject *parent = nullptr);

    const std::optional<ToastType> &toast() const { return m_toast; }
    // Notifies on every change, and also when the same toast is shown again, so that a
    // repeated notice restarts its time on screen.
    void setToast(const std::optional<ToastType> &toast);

Q_SIGNALS:
    void toastChanged();

private:
    std::optional<ToastType> m_toast;
};

} // namespace Vostrel
