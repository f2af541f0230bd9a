#include "Vostrel/ui/design/environment.h"

#include "Vostrel/values/accentcolor.h"
#include "Vostrel/values/appaccentcolorkey.h"
#include "Vostrel/values/appearancesettings.h"
#include "platform/clock.h"

#include <QtCore/QObject>
#include <QtWidgets/QWidget>

namespace Vostrel {

namespace {

QByteArray managerKey(const char *name)
{
    return QByteArray("manager.") + name;
}

} // namespace

QVariant Environment::value(const QObject *view, const char *key)
{
    for (const QObject *object = view; object; object = object->parent()) {
        const QVariant value = object->property(key);
        if (value.isValid())
            return value;
    }
    return {};
}

void Environment::setValue(QObject *view, const char *key, const QVariant &value)
{
    if (view)
        view->setProperty(key, value);
}

Environment::Action Environment::action(const QObject *view, const char *key)
{
    const QVariant stored = value(view, key);
    if (stored.canConvert<Action>()) {
        const Action action = stored.value<Action>();
        if (action)
            return action;
    }
    return [] {};
}

void Environment::setAction(QObject *view, const char *key, Action action)
{
    setValue(view, key, QVariant::fromValue(std::move(action)));
}

void Environment::registerWillDismiss(const QObject *view, Action handler)
{
    const QVariant stored = value(view, registerOnWillDismiss);
    if (stored.canConvert<WillDismissRegistrar>()) {
        if (const auto registrar = stored.value<WillDismissRegistrar>())
            registrar(std::move(handler));
    }
}

void Environment::setWillDismissRegistrar(QObject *view, WillDismissRegistrar registrar)
{
    setValue(view, registerOnWillDismiss, QVariant::fromValue(std::move(registrar)));
}

bool Environment::flag(const QObject *view, const char *key)
{
    const QVariant stored = value(view, key);
    if (stored.isValid())
        return stored.toBool();
    return qstrcmp(key, isOnboardingRevealed) == 0;
}

std::optional<QColor> Environment::avatarTint(const QObject *view)
{
    const QVariant stored = value(view, agentAvatarTint);
    if (!stored.isValid())
        return std::nullopt;
    return stored.value<QColor>();
}

QDateTime Environment::currentLiveDate(const QObject *view)
{
    const QVariant stored = value(view, liveDate);
    if (stored.isValid())
        return stored.toDateTime();
    return QDateTime::fromMSecsSinceEpoch(Platform::Clock::current().now().microsecondsSinceEpoch() / 1000, Qt::UTC);
}

const QList<const char *> &Environment::managerNames()
{
    static const QList<const char *> names{
        "DataManager",     "NavigationManager", "TaskManager",       "FocusManager",      "AnalyticsManager",
        "ComposioManager", "MCPManager",        "AgentsManager",     "FeatureManager",    "CalendarManager",
        "UserManager",     "WorkspaceManager",  "ForceUpdateManager", "ChangelogManager", "ToastManager",
        "ImportManager",   "TranscribeManager", "RambleManager",     "TriageManager",     "NotesManager",
        "SparkleManager",  "KeepAwakeManager",
    };
    return names;
}

QObject *Environment::manager(const QObject *view, const char *name)
{
    return value(view, managerKey(name).constData()).value<QObject *>();
}

void Environment::setManager(QObject *view, const char *name, QObject *manager)
{
    setValue(view, managerKey(name).constData(), manager ? QVariant::fromValue(manager) : QVariant());
}

void Environment::injectAppEnvironment(QWidget *content, const QObject *from, const Platform::Settings &settings)
{
    if (!content)
        return;
    setAppAccentColor(content, color(AppearanceSettings::storedAccentColor(settings)));
    for (const char *name : managerNames()) {
        if (QObject *found = manager(from, name))
            setManager(content, name, found);
    }
    content->setAttribute(Qt::WA_MacShowFocusRect, false);
    content->setProperty("showsFocusRing", false);
    for (const char *key : {presentedSheet, propertyPickerPresentation, openPropertyPickerModal, dismissPicker,
                            dismissPopover, dynamicTypeSize, scenePhase}) {
        const QVariant stored = value(from, key);
        if (stored.isValid())
            setValue(content, key, stored);
    }
}

} // namespace Vostrel
