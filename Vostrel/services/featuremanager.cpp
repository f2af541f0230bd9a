#include "Vostrel/services/featuremanager.h"

#include "Vostrel/records/userprofile.h"

namespace Vostrel {

FeatureManager::FeatureManager(QObject *parent) : QObject(parent) {}

FeatureManager::~FeatureManager() = default;

UserProfile *FeatureManager::profile() const
{
    return m_profile;
}

void FeatureManager::setProfile(UserProfile *profile)
{
    if (m_profile == profile)
        return;
    if (m_profile)
        disconnect(m_profile, nullptr, this, nullptr);
    m_profile = profile;
    if (profile) {
        connect(profile, &UserProfile::preferencesChanged, this, &FeatureManager::featuresChanged);
        connect(profile, &QObject::destroyed, this, &FeatureManager::featuresChanged);
    }
    Q_EMIT featuresChanged();
}

bool FeatureManager::isEnabled(Feature feature) const
{
    if (!m_profile)
        return true;
    const UserPreferences &preferences = m_profile->preferences();
    if (feature == Feature::triage)
        return preferences.triageEnabled;
    return !preferences.disabledFeatures.contains(feature);
}

} // namespace Vostrel
