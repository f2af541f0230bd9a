#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace Vostrel {

// One model a harness offers: the identifier the harness expects, the name shown to the user
// and its maker. Equal only when all three are equal.
struct AgentModel
{
    enum class Maker { openAI, anthropic, google, xAI, moonshot, miniMax, cursor };

    // One heading of the model picker with its models in catalogue order.
    struct Group
    {
        QString title;
        QList<AgentModel> models;
        bool operator==(const Group &) const = default;
    };

    QString id;
    QString title;
    Maker maker = Maker::openAI;

    bool operator==(const AgentModel &) const = default;

    // The maker's name as a group heading ("Moonshot AI").
    static QString makerTitle(Maker maker);
    // The asset name of the maker's logo ("ClaudeLogo").
    static QString logoName(Maker maker);
};

} // namespace Vostrel
