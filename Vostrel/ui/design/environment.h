#pragma once

#include "Vostrel/ui/design/animation.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QVariant>
#include <QtGui/QColor>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace Platform {
class Settings;
}

namespace Vostrel {

// The values presenting containers write and nested content reads: set on a widget, they hold
// for it and everything under it, the nearest one winning. Content hosted outside its
// presenter's tree (popovers, sheets, split-view panes) gets them through `injectAppEnvironment`.
class Environment
{
public:
    using Action = std::function<void()>;
    using WillDismissRegistrar = std::function<void(Action)>;

    // Entry names.
    static constexpr const char *presentedSheet = "presentedSheet";
    static constexpr const char *propertyPickerPresentation = "propertyPickerPresentation";
    static constexpr const char *openPropertyPickerModal = "openPropertyPickerModal";
    static constexpr const char *dismissPicker = "dismissPicker";
    static constexpr const char *dismissPopover = "dismissPopover";
    static constexpr const char *dismissSheet = "dismissSheet";
    static constexpr const char *registerOnWillDismiss = "registerOnWillDismiss";
    static constexpr const char *isSidebarHovered = "isSidebarHovered";
    static constexpr const char *isHoverSuppressed = "isHoverSuppressed";
    static constexpr const char *isToolbarCompact = "isToolbarCompact";
    static constexpr const char *isOnboardingRevealed = "isOnboardingRevealed";
    static constexpr const char *animatesAgentAvatars = "animatesAgentAvatars";
    static constexpr const char *agentAvatarTint = "agentAvatarTint";
    static constexpr const char *liveDate = "liveDate";
    static constexpr const char *dynamicTypeSize = "dynamicTypeSize";
    static constexpr const char *scenePhase = "scenePhase";

    // The nearest value set on `view` or an ancestor; invalid when none.
    static QVariant value(const QObject *view, const char *key);
    static void setValue(QObject *view, const char *key, const QVariant &value);

    // A closure entry: a closure that does nothing when none is set.
    static Action action(const QObject *view, const char *key);
    static void setAction(QObject *view, const char *key, Action action);
    // `registerOnWillDismiss`: does nothing outside a panel or sheet.
    static void registerWillDismiss(const QObject *view, Action handler);
    static void setWillDismissRegistrar(QObject *view, WillDismissRegistrar registrar);

    // Bool entries: `isOnboardingRevealed` reads true unless set, the others false.
    static bool flag(const QObject *view, const char *key);
    static std::optional<QColor> avatarTint(const QObject *view);
    // `liveDate`: the moment of reading unless a container keeps one.
    static QDateTime currentLiveDate(const QObject *view);

    // The long-lived managers, by name, in the order they are handed on.
    static const QList<const char *> &managerNames();
    static QObject *manager(const QObject *view, const char *name);
    static void setManager(QObject *view, const char *name, QObject *manager);

    // Hands the presenter's managers and presentation entries to hosted content: the accent
    // colour setting, every manager present at `from`, no focus ring, the presentation entries,
    // and the type size and scene phase. The sheet's own entries, the flags, the avatar tint and
    // the live date are not handed on.
    static void injectAppEnvironment(QWidget *content, const QObject *from, const Platform::Settings &settings);

    // The shared delayed fade: in with ease-out over 0.2 s after 0.08 s, out over 0.08 s.
    static Animation delayedFadeIn() { return Animation::easeOut(0.2).delayed(0.08); }
    static Animation delayedFadeOut() { return Animation::easeOut(0.08); }
};

} // namespace Vostrel

Q_DECLARE_METATYPE(Vostrel::Environment::Action)
Q_DECLARE_METATYPE(Vostrel::Environment::WillDismissRegistrar)
