#include "Vostrel/services/soundmanager.h"
#include "Vostrel/services/toastmanager.h"
#include "platform/settings.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Vostrel::SoundManager;

TEST(SoundManager, AVariationNeverRepeatsTheLastOneWhileOthersRemain)
{
    SoundManager sounds;
    QString last = sounds.nextVariation(QStringLiteral("completion"), 1, 5);
    QSet<QString> seen{last};
    for (int i = 0; i < 200; ++i) {
        const QString next = sounds.nextVariation(QStringLiteral("completion"), 1, 5);
        EXPECT_NE(next, last);
        EXPECT_TRUE(next.startsWith(u"completion_0"));
        seen.insert(next);
        last = next;
    }
    EXPECT_EQ(seen.size(), 5);
    // A single variation has nothing else to choose.
    EXPECT_EQ(sounds.nextVariation(QStringLiteral("focus_end"), 1, 1), QStringLiteral("focus_end_01"));
    EXPECT_EQ(sounds.nextVariation(QStringLiteral("focus_end"), 1, 1), QStringLiteral("focus_end_01"));
}

TEST(SoundManager, EveryTaskSoundIsBundledAndTheSettingSilencesThem)
{
    for (const auto &[name, low, high] : {std::tuple{"tap", 3, 5}, std::tuple{"completion", 1, 5},
                                          std::tuple{"undo_completion", 1, 2}, std::tuple{"focus_end", 1, 1}}) {
        for (int n = low; n <= high; ++n)
            EXPECT_TRUE(SoundManager::resourceUrl(QStringLiteral("%1_0%2").arg(QLatin1String(name)).arg(n)).has_value())
                << name << n;
    }
    EXPECT_FALSE(SoundManager::resourceUrl(QStringLiteral("tap_09")).has_value());

    SoundManager sounds;
    QStringList played;
    sounds.setPlayer([&](const QUrl &, const QString &name, double) { played.append(name); });
    Platform::Settings::standard().setValue(SoundManager::enabledSettingKey, QJsonValue(QStringLiteral("yes")));
    EXPECT_TRUE(sounds.playVariation(QStringLiteral("tap"), 3, 5).has_value()) << "not a Boolean: on";
    Platform::Settings::standard().setValue(SoundManager::enabledSettingKey, false);
    EXPECT_FALSE(sounds.playVariation(QStringLiteral("tap"), 3, 5).has_value());
    Platform::Settings::standard().remove(SoundManager::enabledSettingKey);
    EXPECT_EQ(played.size(), 1);
    EXPECT_TRUE(played.first().endsWith(u".wav"));
}

TEST(ToastManager, ShowingTheSameToastAgainNotifiesButClearingTwiceDoesNot)
{
    Vostrel::ToastManager toasts;
    QSignalSpy changes(&toasts, &Vostrel::ToastManager::toastChanged);
    toasts.setToast(Vostrel::ToastType::copied());
    toasts.setToast(Vostrel::ToastType::copied());
    toasts.setToast(std::nullopt);
    toasts.setToast(std::nullopt);
    EXPECT_EQ(changes.size(), 3);
    EXPECT_FALSE(toasts.toast());
}
