#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/values/listmodalmode.h"
#include "Vostrel/values/taskmodalmode.h"
#include "Vostrel/ui/design/environment.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/customsheet.h"
#include "Vostrel/ui/presentation/customsheetbackground.h"
#include "Vostrel/ui/presentation/modalpanel.h"
#include "Vostrel/ui/presentation/modalpresenters.h"
#include "Vostrel/ui/presentation/popoverpanelcontroller.h"
#include "Vostrel/ui/presentation/presentedsheetrouter.h"
#include "platform/settings.h"
#include "support/windowactivation.h"

#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

// A form with one text field, the way most sheets begin.
QWidget *form(const QString &name, QLineEdit **field = nullptr)
{
    auto *content = new QWidget;
    content->setObjectName(name);
    auto *layout = new QVBoxLayout(content);
    auto *edit = new QLineEdit;
    edit->setObjectName(name + QStringLiteral("Field"));
    layout->addWidget(new QLabel(name));
    layout->addWidget(edit);
    content->setFixedSize(300, 160);
    if (field)
        *field = edit;
    return content;
}

} // namespace

TEST(SheetLook, ContentTextReadsOnTheCardAndTheBackdropDims)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QColor fill = CustomSheetBackground::fill(scheme);
        EXPECT_EQ(fill.alpha(), 255);
        EXPECT_GE(Theme::contrast(Theme::primary(scheme), fill, scheme), 4.5) << int(scheme);
        EXPECT_GE(Theme::contrast(Theme::secondary(scheme), fill, scheme), 4.5) << int(scheme);
    }
    EXPECT_NEAR(CustomSheetBackground::backdrop(ColorScheme::light).alphaF(), 0.2, 0.01);
    EXPECT_NEAR(CustomSheetBackground::backdrop(ColorScheme::dark).alphaF(), 0.45, 0.01);
}

class SheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setObjectName(QString::fromLatin1(CustomSheet::mainWindowName));
        window.setGeometry(100, 100, 800, 600);
        behind = new QLineEdit(&window);
        behind->setGeometry(10, 10, 200, 24);
        ASSERT_TRUE(TestSupport::showActive(&window));
        behind->setFocus();
        presenter = new CustomSheet(&window, PresentationBinding([this] { return item; }, [this] { item.reset(); }),
                                    [this](const QString &id) -> QWidget * {
                                        if (id == QLatin1String("empty"))
                                            return nullptr;
                                        ++built;
                                        return form(id, &lastField);
                                    });
    }
    void settle(int frames = 50)
    {
        for (int i = 0; i < frames; ++i)
            clock->advance(16ms);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void set(std::optional<QString> value)
    {
        item = std::move(value);
        presenter->sync();
    }
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window.windowHandle(), c.toLatin1());
    }

    Platform::ScopedManualClock clock;
    QWidget window;
    QLineEdit *behind = nullptr;
    QLineEdit *lastField = nullptr;
    CustomSheet *presenter = nullptr;
    std::optional<QString> item;
    int built = 0;
};

TEST_F(SheetTest, OpensACentredCardWithTheKeyboardInIt)
{
    set(QStringLiteral("list"));
    ModalPanel *sheet = presenter->sheet();
    ASSERT_TRUE(sheet);
    settle();
    EXPECT_EQ(sheet->geometry(), window.rect());
    EXPECT_EQ(sheet->cardRect(), QRectF(250, 220, 300, 160));
    EXPECT_EQ(QApplication::focusWidget(), lastField);
    type(QStringLiteral("milk"));
    EXPECT_EQ(lastField->text(), QStringLiteral("milk"));
    EXPECT_TRUE(behind->text().isEmpty());
}

TEST_F(SheetTest, EscapeClosesOnceAndClearsTheBinding)
{
    int dismissals = 0;
    set(QStringLiteral("list"));
    settle();
    ModalPanel *sheet = presenter->sheet();
    QObject::connect(sheet, &QObject::destroyed, &window, [&] { ++dismissals; });
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(sheet->isDismissing());
    EXPECT_EQ(item, QStringLiteral("list")); // cleared when the animation ends
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(item);
    EXPECT_FALSE(presenter->sheet());
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(QApplication::focusWidget(), behind);
}

TEST_F(SheetTest, ClickBesideTheCardClosesAndOnTheCardDoesNot)
{
    set(QStringLiteral("list"));
    settle();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(400, 300));
    settle();
    EXPECT_TRUE(presenter->sheet());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    settle();
    EXPECT_FALSE(presenter->sheet());
    EXPECT_FALSE(item);
    EXPECT_TRUE(behind->text().isEmpty());
}

TEST_F(SheetTest, MovingOrResizingTheWindowKeepsTheSheetAndWhatWasTyped)
{
    set(QStringLiteral("list"));
    settle();
    type(QStringLiteral("draft"));
    window.move(300, 200);
    window.resize(900, 700);
    QApplication::processEvents();
    settle();
    ModalPanel *sheet = presenter->sheet();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->isDismissing());
    EXPECT_EQ(sheet->geometry(), window.rect());
    EXPECT_EQ(sheet->cardRect(), QRectF(300, 270, 300, 160));
    EXPECT_EQ(lastField->text(), QStringLiteral("draft"));
}

TEST_F(SheetTest, ARefusingHandlerKeepsItOpenButNotAfterTheBindingClears)
{
    set(QStringLiteral("task"));
    settle();
    bool allow = false;
    int asked = 0;
    ModalPanel::registerOnWillDismiss(lastField, [&] {
        ++asked;
        return allow;
    });
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    Environment::action(lastField, Environment::dismissSheet)();
    settle();
    EXPECT_EQ(asked, 3);
    ASSERT_TRUE(presenter->sheet());
    EXPECT_FALSE(presenter->sheet()->isDismissing());
    // Code clears the binding: the sheet goes, refusal or not.
    set(std::nullopt);
    settle();
    EXPECT_FALSE(presenter->sheet());
    EXPECT_FALSE(item);
}

TEST_F(SheetTest, SwitchingItemsOpensTheNewOneAfterTheOldHasClosed)
{
    set(QStringLiteral("a"));
    settle();
    set(QStringLiteral("b"));
    EXPECT_TRUE(presenter->sheet()->isDismissing());
    EXPECT_EQ(presenter->sheet()->content()->objectName(), QStringLiteral("a"));
    settle();
    ASSERT_TRUE(presenter->sheet());
    EXPECT_EQ(presenter->sheet()->content()->objectName(), QStringLiteral("b"));
    EXPECT_EQ(item, QStringLiteral("b"));
    // Back and forth before the old one has gone: it ends closed and cleared.
    set(QStringLiteral("c"));
    set(QStringLiteral("b"));
    settle();
    EXPECT_FALSE(presenter->sheet());
    EXPECT_FALSE(item);
}

TEST_F(SheetTest, EmptyContentOrNoMainWindowOpensNothingAndClears)
{
    set(QStringLiteral("empty"));
    EXPECT_FALSE(presenter->sheet());
    EXPECT_FALSE(item);
    window.setObjectName(QStringLiteral("other"));
    set(QStringLiteral("list"));
    EXPECT_FALSE(presenter->sheet());
    EXPECT_FALSE(item);
    EXPECT_EQ(window.findChildren<ModalPanel *>().size(), 0);
}

TEST_F(SheetTest, ASecondSheetTakesEscapeFirst)
{
    set(QStringLiteral("a"));
    settle();
    std::optional<QString> second = QStringLiteral("b");
    auto *other = new CustomSheet(&window, PresentationBinding([&] { return second; }, [&] { second.reset(); }),
                                  [](const QString &id) { return form(id); });
    QApplication::processEvents();
    settle();
    ASSERT_TRUE(other->sheet());
    EXPECT_TRUE(other->sheet()->isKeySheet());
    EXPECT_FALSE(presenter->sheet()->isKeySheet());
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(second);
    EXPECT_TRUE(presenter->sheet());
    EXPECT_EQ(item, QStringLiteral("a"));
    delete other;
}

TEST_F(SheetTest, EscapeGoesToAPopoverOverTheWindowFirst)
{
    // The popover opens first, so the sheet sees each key before it does and must defer.
    int popoverClosed = 0;
    auto *picker = new QWidget;
    picker->setFixedSize(120, 80);
    PopoverPanelController popover(picker, &window, &window, QRectF(300, 300, 80, 24), PopoverEdge::bottom, 11, true,
                                   [&] { ++popoverClosed; });
    set(QStringLiteral("list"));
    settle();
    ASSERT_TRUE(presenter->sheet());
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(popoverClosed, 1);
    ASSERT_TRUE(presenter->sheet());
    EXPECT_FALSE(presenter->sheet()->isDismissing());
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(presenter->sheet());
}

TEST_F(SheetTest, FullScreenWindowGetsSquareCorners)
{
    set(QStringLiteral("list"));
    settle();
    EXPECT_FALSE(presenter->sheet()->hasSquareCorners());
    set(std::nullopt);
    settle();
    window.showFullScreen();
    QApplication::processEvents();
    set(QStringLiteral("list"));
    settle();
    ASSERT_TRUE(presenter->sheet());
    EXPECT_TRUE(presenter->sheet()->hasSquareCorners());
    EXPECT_EQ(presenter->sheet()->geometry(), window.rect());
}

TEST_F(SheetTest, LooksRightInBothSchemes)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        Theme::setScheme(&window, scheme);
        set(QStringLiteral("Groceries"));
        settle();
        const QImage image = window.grab().toImage();
        image.save(QDir(qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath()))
                       .filePath(QStringLiteral("sheet_%1.png").arg(scheme == ColorScheme::dark ? u"dark" : u"light")));
        const QColor card = image.pixelColor(400, 232); // above the form's label
        const QColor fill = CustomSheetBackground::fill(scheme);
        EXPECT_NEAR(card.red(), fill.red(), 3) << int(scheme);
        set(std::nullopt);
        settle();
    }
}

class RouterTest : public SheetTest
{
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        navigation = new NavigationManager(Platform::Settings::standard(), &window);
        router = new PresentedSheetRouter(navigation, &window);
        router->setRoute(PresentedSheet::Kind::settings, [this](const PresentedSheet &sheet) {
            ++settingsBuilt;
            openedPage = sheet.page();
            return form(QStringLiteral("settings"));
        });
        router->setRoute(PresentedSheet::Kind::focus, [](const PresentedSheet &) { return form(QStringLiteral("focus")); });
        router->setRoute(PresentedSheet::Kind::feedback,
                         [](const PresentedSheet &) { return form(QStringLiteral("feedback")); });
    }
    QString shown() const
    {
        ModalPanel *sheet = router->sheet()->sheet();
        return sheet && !sheet->isDismissing() ? sheet->content()->objectName() : QString();
    }

    NavigationManager *navigation = nullptr;
    PresentedSheetRouter *router = nullptr;
    int settingsBuilt = 0;
    std::optional<SettingsPage> openedPage;
};

TEST_F(RouterTest, HomeSettingsAndBareSettingsOpenTheGeneralPage)
{
    for (const PresentedSheet &sheet : {PresentedSheet::homeSettings(), PresentedSheet::settings()}) {
        navigation->setPresentedSheet(sheet);
        EXPECT_EQ(shown(), QStringLiteral("settings"));
        EXPECT_EQ(openedPage, SettingsPage::general);
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        settle();
        EXPECT_FALSE(navigation->presentedSheet());
    }
}

TEST_F(RouterTest, ACaseWithoutAViewOpensNothingAndIsCleared)
{
    navigation->setPresentedSheet(PresentedSheet::plugins());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(navigation->presentedSheet());
    EXPECT_EQ(window.findChildren<ModalPanel *>().size(), 0);
}

TEST_F(RouterTest, SameCaseWithAnotherPageKeepsTheOpenViewAndOtherCasesSwitch)
{
    navigation->setPresentedSheet(PresentedSheet::settings(SettingsPage::account));
    settle();
    navigation->setPresentedSheet(PresentedSheet::settings(SettingsPage::about));
    settle();
    EXPECT_EQ(settingsBuilt, 1);
    EXPECT_EQ(shown(), QStringLiteral("settings"));

    navigation->setPresentedSheet(PresentedSheet::focus());
    settle();
    navigation->setPresentedSheet(PresentedSheet::feedback());
    EXPECT_TRUE(shown().isEmpty()); // focus closing
    settle();
    EXPECT_EQ(shown(), QStringLiteral("feedback"));
    navigation->setPresentedSheet(std::nullopt);
    settle();
    EXPECT_TRUE(shown().isEmpty());
}

class ModalPresentersTest : public SheetTest
{
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        tasks = new TaskManager(Platform::Settings::standard(), &window);
        workspaces = new WorkspaceManager(&window);
        navigation = new NavigationManager(Platform::Settings::standard(), &window);
        modals = new ModalPresenters(&window, {tasks, workspaces, navigation});
        modals->setContent(ModalPresenters::Modal::task, [] { return form(QStringLiteral("task")); });
        modals->setContent(ModalPresenters::Modal::workspace, [] { return form(QStringLiteral("workspace")); });
    }
    ModalPanel *open(ModalPresenters::Modal modal) const
    {
        ModalPanel *sheet = modals->presenter(modal)->sheet();
        return sheet && !sheet->isDismissing() ? sheet : nullptr;
    }

    TaskManager *tasks = nullptr;
    WorkspaceManager *workspaces = nullptr;
    NavigationManager *navigation = nullptr;
    ModalPresenters *modals = nullptr;
};

TEST_F(ModalPresentersTest, ManagerModesOpenTheirSheetsAndClosingClearsThem)
{
    tasks->setTaskModalMode(TaskModalMode{TaskModalMode::Create{}});
    ASSERT_TRUE(open(ModalPresenters::Modal::task));
    settle();
    // Code clears the mode: the sheet goes.
    tasks->setTaskModalMode(std::nullopt);
    settle();
    EXPECT_FALSE(modals->presenter(ModalPresenters::Modal::task)->sheet());

    workspaces->setWorkspaceModalMode(WorkspaceModalMode::create);
    settle();
    ASSERT_TRUE(open(ModalPresenters::Modal::workspace));
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(workspaces->workspaceModalMode());
    EXPECT_FALSE(modals->presenter(ModalPresenters::Modal::workspace)->sheet());
}

TEST_F(ModalPresentersTest, AModeWithoutAViewIsClearedInsteadOfOpeningAnEmptySheet)
{
    tasks->setListModalMode(ListModalMode::create());
    EXPECT_FALSE(tasks->listModalMode());
    EXPECT_EQ(window.findChildren<ModalPanel *>().size(), 0);
    navigation->setPresentedSheet(PresentedSheet::homeSettings());
    EXPECT_FALSE(navigation->presentedSheet());
}

// Random binding changes, closes, resizes, typing and failing content, from a fixed seed: once
// the animations have run, the binding holds an item exactly while a sheet showing that item is
// open, and no presenter ever shows two sheets at once.
TEST(SheetSoak, BindingAndSheetAgreeAfterEveryRandomSequence)
{
    Platform::ScopedManualClock clock;
    QWidget window;
    window.setObjectName(QString::fromLatin1(CustomSheet::mainWindowName));
    window.setGeometry(100, 100, 800, 600);
    ASSERT_TRUE(TestSupport::showActive(&window));
    std::optional<QString> item;
    bool contentFails = false;
    auto *presenter = new CustomSheet(&window, PresentationBinding([&] { return item; }, [&] { item.reset(); }),
                                      [&](const QString &id) -> QWidget * { return contentFails ? nullptr : form(id); });
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i)
            clock->advance(16ms);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto openSheets = [&] {
        int open = 0;
        for (const ModalPanel *panel : window.findChildren<ModalPanel *>())
            open += !panel->isClosed() && !panel->isDismissing();
        return open;
    };
    QRandomGenerator random(20261217);
    const QStringList items{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    for (int round = 0; round < 40; ++round) {
        for (int step = 0; step < 12; ++step) {
            switch (random.bounded(8)) {
            case 0:
            case 1:
                item = items.at(random.bounded(int(items.size())));
                presenter->sync();
                break;
            case 2:
                item.reset();
                presenter->sync();
                break;
            case 3:
                QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
                break;
            case 4:
                QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
                break;
            case 5:
                window.resize(500 + random.bounded(400), 400 + random.bounded(300));
                break;
            case 6:
                QTest::keyClick(window.windowHandle(), 'x');
                break;
            case 7:
                contentFails = random.bounded(4) == 0; // an injected failure to build the content
                break;
            }
            frames(random.bounded(6));
            ASSERT_LE(openSheets(), 1) << "round " << round << " step " << step;
        }
        frames(40);
        ModalPanel *sheet = presenter->sheet();
        const bool shown = sheet && !sheet->isDismissing();
        ASSERT_EQ(item.has_value(), shown) << "round " << round;
        if (shown) {
            EXPECT_EQ(sheet->content()->objectName(), *item) << "round " << round;
            EXPECT_EQ(sheet->geometry(), window.rect());
        }
    }
    delete presenter;
}
