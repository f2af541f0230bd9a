#pragma once

#include "Vostrel/services/plugincategory.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <QtGui/QImage>

#include <optional>

namespace Vostrel {

// One outside application of the integration catalogue. The constants come from the
// compiled catalogue; the connection state is set by the integration manager only, on
// the main thread. Identity is the slug.
class ComposioApp : public QObject
{
    Q_OBJECT
public:
    // A connected account as the service reports it.
    struct Account
    {
        QString id;
        QString label;
    };

    ComposioApp(QString slug, QString name, QString detail, PluginCategory category, QObject *parent = nullptr);

    QString id() const { return m_slug; }
    QString slug() const { return m_slug; }
    QString name() const { return m_name; }
    QString detail() const { return m_detail; }
    PluginCategory category() const { return m_category; }

    // Accounts have no equality: every assignment notifies.
    QList<Account> accounts() const { return m_accounts; }
    void setAccounts(const QList<Account> &accounts);
    std::optional<QUuid> connectionAttempt() const { return m_connectionAttempt; }
    void setConnectionAttempt(const std::optional<QUuid> &attempt);
    bool supportsMultipleAccounts() const { return m_supportsMultipleAccounts; }
    void setSupportsMultipleAccounts(bool supports);

    bool isConnecting() const { return m_connectionAttempt.has_value(); }

    // A round badge with the name's first letter on a colour taken from the slug, so each
    // app keeps its colour; no brand artwork is shipped for the catalogue.
    QImage logoImage(int side) const;

Q_SIGNALS:
    void accountsChanged();
    void connectionAttemptChanged();
    void supportsMultipleAccountsChanged();

private:
    const QString m_slug;
    const QString m_name;
    const QString m_detail;
    const PluginCategory m_category;
    QList<Account> m_accounts;
    std::optional<QUuid> m_connectionAttempt;
    bool m_supportsMultipleAccounts = false;
};

// The first app whose slug is exactly `slug` (case-sensitive), or nullptr.
ComposioApp *findComposioApp(const std::vector<std::unique_ptr<ComposioApp>> &apps, QStringView slug);

} // namespace Vostrel
