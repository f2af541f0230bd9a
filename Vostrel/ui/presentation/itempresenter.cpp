#include "Vostrel/ui/presentation/itempresenter.h"

#include <QtCore/QTimer>

namespace Vostrel {

ItemPresenter::ItemPresenter(PresentationBinding binding, QObject *parent) : QObject(parent)
{
    setBinding(std::move(binding));
}

ItemPresenter::~ItemPresenter()
{
    for (const QPointer<QObject> &open : std::as_const(m_open))
        delete open.data();
}

void ItemPresenter::setBinding(PresentationBinding binding)
{
    m_binding = std::move(binding);
    m_lastIdentifier.reset();
    // An item set before anyone watched: shown once the presenting view is in place.
    if (m_binding.identifier())
        QTimer::singleShot(0, this, &ItemPresenter::sync);
}

void ItemPresenter::sync()
{
    const std::optional<QString> now = m_binding.identifier();
    if (now == m_lastIdentifier)
        return;
    const std::optional<QString> old = m_lastIdentifier;
    m_lastIdentifier = now;
    handleItemChange(old);
}

void ItemPresenter::handleItemChange(const std::optional<QString> &old)
{
    const std::optional<QString> now = m_binding.identifier();
    if (!now) {
        if (m_panel)
            closePanel(m_panel);
        return;
    }
    if (!old || !m_panel) {
        present(*now);
        return;
    }
    closePanel(m_panel);
}

void ItemPresenter::present(const QString &identifier)
{
    const quint64 ticket = ++m_nextTicket;
    QPointer<ItemPresenter> self(this);
    QObject *panel = openPanel(identifier, [self, ticket, identifier] {
        if (self)
            self->handleDismissed(ticket, identifier);
    });
    if (!panel) {
        // Nothing can show it: the binding must not keep claiming an open panel.
        m_lastIdentifier.reset();
        m_binding.clear();
        return;
    }
    // A panel still closing finishes on its own; its report is stale from now on.
    m_open.insert(ticket, panel);
    m_panel = panel;
    m_presentedId = identifier;
    m_ticket = ticket;
}

void ItemPresenter::handleDismissed(quint64 ticket, const QString &identifier)
{
    if (QPointer<QObject> closed = m_open.take(ticket))
        closed->deleteLater();
    if (ticket != m_ticket)
        return;
    release();
    const std::optional<QString> now = m_binding.identifier();
    if (now && *now != identifier) {
        m_lastIdentifier = now;
        present(*now);
        return;
    }
    m_lastIdentifier.reset();
    m_binding.clear();
}

void ItemPresenter::release()
{
    m_ticket = 0;
    m_panel = nullptr;
}

} // namespace Vostrel
