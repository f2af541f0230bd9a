#pragma once

#include "Vostrel/services/feature.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

namespace Vostrel {

class UserProfile;

// Which parts of the application are switched on, from the signed-in user's profile.
class FeatureManager : public QObject
{
    Q_OBJECT
public:
    explicit FeatureManager(QObject *parent = nullptr);
    ~FeatureManager() override;

    UserProfile *profile() const;
    // Not owned; the features follow the profile's preferences from now on.
    void setProfile(UserProfile *profile);

    // Triage follows the profile's triage preference; every other feature is on unless the
    // profile lists it as disabled. Everything is on without a profile.
    bool isEnabled(Feature feature) const;

Q_SIGNALS:
    // The answer of isEnabled may have changed (another profile, or its preferences).
    void featuresChanged();

private:
    QPointer<UserProfile> m_profile;
};

} // namespace Vostrel
