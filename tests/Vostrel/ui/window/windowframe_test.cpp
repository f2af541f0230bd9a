#include "Vostrel/app/application.h"
#include "Vostrel/ui/window/mainnavigationwindow.h"
#include "Vostrel/ui/window/windowframe.h"
#include "platform/settings.h"

#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

struct PlacementCase
{
    const char *name;
    QRect saved;
    QList<QRect> screens;
    QRect expected;
};

TEST(WindowFrame, AFrameOffEveryScreenIsPulledBackOntoOne)
{
    const QRect left(0, 0, 1920, 1050);
    const QRect right(1920, 0, 1280, 800);
    const QSize minimum(565, 750);
    const PlacementCase cases[] = {
        {"on one screen: kept", QRect(100, 80, 1200, 800), {left, right}, QRect(100, 80, 1200, 800)},
        {"across two screens that cover it: kept", QRect(1500, 50, 900, 700), {left, right},
         QRect(1500, 50, 900, 700)},
        {"on a screen that has gone: onto the nearest, same size", QRect(3400, 100, 1000, 760), {left},
         QRect(920, 100, 1000, 760)},
        {"above every screen: down onto the one below", QRect(200, -2000, 1000, 760), {left, right},
         QRect(200, 0, 1000, 760)},
        {"half off the left edge: moved in", QRect(-500, 100, 1000, 760), {left}, QRect(0, 100, 1000, 760)},
        {"hanging below a short screen: onto the screen it overlaps most", QRect(1950, 300, 1000, 760),
         {left, right}, QRect(1950, 40, 1000, 760)},
        {"larger than its screen: the screen's size", QRect(1920, 0, 2560, 1440), {left, right},
         QRect(1920, 0, 1280, 800)},
        {"smaller than the window allows: the minimum", QRect(5000, 5000, 300, 200), {left},
         QRect(1355, 300, 565, 750)},
        {"no screens known: kept", QRect(5000, 5000, 1000, 760), {}, QRect(5000, 5000, 1000, 760)},
    };
    for (const PlacementCase &c : cases)
        EXPECT_EQ(WindowFrame::placedOnScreens(c.saved, c.screens, minimum), c.expected) << c.name;
}

TEST(WindowFrame, ReadsBackWhatItWroteAndRefusesAnythingElse)
{
    const WindowFrame frame{QRect(-40, 30, 1100, 700), true};
    EXPECT_EQ(WindowFrame::fromJson(frame.toJson()), frame);

    const QJsonObject good = frame.toJson().toObject();
    const auto with = [&good](const char *key, const QJsonValue &value) {
        QJsonObject changed = good;
        changed.insert(QString::fromLatin1(key), value);
        return changed;
    };
    const std::pair<const char *, QJsonValue> bad[] = {
        {"not an object", QJsonValue(42)},
        {"no width", [&good] {
             QJsonObject changed = good;
             changed.remove(QStringLiteral("width"));
             return QJsonValue(changed);
         }()},
        {"a text for x", with("x", QStringLiteral("10"))},
        {"a fraction", with("y", 10.5)},
        {"zero width", with("width", 0)},
        {"negative height", with("height", -700)},
        {"out of any range", with("x", 1e300)},
    };
    for (const auto &[name, value] : bad)
        EXPECT_FALSE(WindowFrame::fromJson(value)) << name;
    // A missing flag reads as not maximised.
    QJsonObject unflagged = good;
    unflagged.remove(QStringLiteral("maximized"));
    ASSERT_TRUE(WindowFrame::fromJson(unflagged));
    EXPECT_FALSE(WindowFrame::fromJson(unflagged)->maximized);
}

class WindowFrameRestartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        auto started = application.start(folder.filePath(QStringLiteral("store.sqlite")));
        ASSERT_TRUE(started.has_value()) << started.error().message.toStdString();
    }

    void TearDown() override { application.prepareForQuit(); }

    // A window as a new start makes it, shown.
    std::unique_ptr<MainNavigationWindow> open()
    {
        auto window = std::make_unique<MainNavigationWindow>(application);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
        return window;
    }

    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    QTemporaryDir folder;
    Application application;
};

TEST_F(WindowFrameRestartTest, TheWindowComesBackWhereItWasAndAsLargeAsItWas)
{
    const QRect area = screenArea();
    const QRect placed(area.left() + 40, area.top() + 30, area.width() - 100, area.height() - 50);
    {
        auto window = open();
        window->setGeometry(placed);
        QApplication::processEvents();
        ASSERT_EQ(window->geometry(), placed);
        window->close();
    }
    EXPECT_EQ(WindowFrame::stored(Platform::Settings::standard()), (WindowFrame{placed, false}));
    {
        auto window = open();
        EXPECT_EQ(window->geometry(), placed);
        EXPECT_FALSE(window->isMaximized());

        window->showMaximized();
        QApplication::processEvents();
        window->close();
    }
    EXPECT_EQ(WindowFrame::stored(Platform::Settings::standard()), (WindowFrame{placed, true}));
    {
        auto window = open();
        EXPECT_TRUE(window->isMaximized());
        // Leaving the maximised state goes back to the place it had before.
        EXPECT_EQ(window->normalGeometry(), placed);
        // What quitting without closing the window stores.
        window->showNormal();
        QApplication::processEvents();
        window->saveFrame();
    }
    EXPECT_EQ(WindowFrame::stored(Platform::Settings::standard()), (WindowFrame{placed, false}));
}

TEST_F(WindowFrameRestartTest, AFrameSavedOnAScreenThatHasGoneOpensOnAPresentOne)
{
    const QRect area = screenArea();
    WindowFrame{QRect(area.right() + 2000, area.top() + 20, area.width() - 100, area.height() - 50), false}
        .store(Platform::Settings::standard());
    auto window = open();
    EXPECT_TRUE(area.contains(window->geometry())) << window->geometry().x() << "," << window->geometry().y();
    EXPECT_EQ(window->size(), QSize(area.width() - 100, area.height() - 50));
}

} // namespace
