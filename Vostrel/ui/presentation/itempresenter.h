#pragma once

#include "Vostrel/ui/presentation/presentationbinding.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

namespace Vostrel {

// The state machine shared by the popover and sheet presenters: a panel is open exactly while
// the binding holds an item. Setting the binding opens one; clearing it closes the open one
// (whatever its content would say); switching to another item closes the open panel and shows
// the new item once it has gone; a panel that closes by itself clears the binding. A report
// from a panel that has been replaced is ignored. Call `sync()` whenever the bound value may
// have changed. An item already set when the presenter is attached is shown on the next turn of
// the event loop; an item that cannot be shown is cleared, so the binding never claims a panel
// that is not there.
class ItemPresenter : public QObject
{
    Q_OBJECT
public:
    explicit ItemPresenter(PresentationBinding binding, QObject *parent = nullptr);
    ~ItemPresenter() override;

    void setBinding(PresentationBinding binding);
    const PresentationBinding &binding() const { return m_binding; }
    // The open or closing panel, if any.
    QObject *panel() const { return m_panel; }
    std::optional<QString> presentedIdentifier() const { return m_panel ? std::optional(m_presentedId) : std::nullopt; }

public Q_SLOTS:
    void sync();

protected:
    // Shows the item `identifier`; `onDismissed` is to run once the panel is off screen. Returns
    // the panel, or nullptr when it cannot be shown now.
    virtual QObject *openPanel(const QString &identifier, std::function<void()> onDismissed) = 0;
    // Closes `panel` because the binding asks for it.
    virtual void closePanel(QObject *panel) = 0;

private:
    void handleItemChange(const std::optional<QString> &old);
    void present(const QString &identifier);
    void handleDismissed(quint64 ticket, const QString &identifier);
    void release();

    PresentationBinding m_binding;
    std::optional<QString> m_lastIdentifier;
    QPointer<QObject> m_panel;
    QHash<quint64, QPointer<QObject>> m_open; // every panel not yet reported closed
    QString m_presentedId;
    quint64 m_ticket = 0;
    quint64 m_nextTicket = 0;
};

} // namespace Vostrel
