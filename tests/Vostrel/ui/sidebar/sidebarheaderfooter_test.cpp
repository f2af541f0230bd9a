#include "Vostrel/navigation/navigationfixture.h"
#include "sidebarmenutesting.h"

#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/ui/design/avatarview.h"
#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/ui/design/workspaceavatar.h"
#include "Vostrel/ui/presentation/helptooltip.h"
#include "Vostrel/ui/sidebar/sidebar.h"
#include "Vostrel/ui/sidebar/sidebarfocusbutton.h"
#include "Vostrel/ui/sidebar/sidebaritembutton.h"
#include "Vostrel/ui/sidebar/sidebartext.h"
#include "Vostrel/values/colorasset.h"

#include <QtGui/QKeySequence>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

using namespace Vostrel;

namespace {

class SidebarHeaderFooterTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        data.setFocusManager(&focus);
        focus.setDataManager(&data);
        data.setUserManager(&users);
    }

    void TearDown() override
    {
        sidebar.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        data.setFocusManager(nullptr);
        data.setUserManager(nullptr);
        NavigationTest::TearDown();
    }

    void showSidebar()
    {
        sidebar = std::make_unique<Sidebar>(&data, navigation.get(), tasks.get(), &features, nullptr, &workspaces, &users);
        sidebar->resize(260, 700);
        sidebar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sidebar.get()));
    }

    static void click(QWidget *button)
    {
        const QPoint centre = button->rect().center();
        QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, {}, button->mapTo(button->window(), centre));
    }

    static std::pair<QString, QString> tooltipOf(const QWidget *button)
    {
        const auto content = HelpTooltip::content(button);
        return content ? std::pair{content->text, content->shortcut.value_or(QString())} : std::pair<QString, QString>{};
    }

    // Whether two avatars draw the same picture (without what lies behind them).
    static bool drawSame(AvatarView *shown, AvatarView &expected)
    {
        expected.resize(shown->size());
        const auto picture = [](QWidget *avatar) {
            QImage image(avatar->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            avatar->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        return picture(shown) == picture(&expected);
    }

    Workspace *addWorkspace(const QString &id, const QString &name)
    {
        auto *added = new Workspace;
        added->setId(id);
        added->setName(name);
        workspaces.setWorkspaces(workspaces.workspaces() << added);
        return added;
    }

    static QString keys(QKeyCombination combination)
    {
        return QKeySequence(combination).toString(QKeySequence::NativeText);
    }

    FocusManager focus;
    UserManager users;
    std::unique_ptr<Sidebar> sidebar;
};

TEST_F(SidebarHeaderFooterTest, TheHeaderSearchesAndShowsTheWorkspaceWithItsInitial)
{
    workspace->setName(QStringLiteral("  home  "));
    workspace->setColor(ColorAsset::brightBlue);
    showSidebar();
    ASSERT_TRUE(sidebar->searchButton());
    EXPECT_TRUE(sidebar->searchButton()->isVisibleTo(sidebar.get()));
    EXPECT_EQ(tooltipOf(sidebar->searchButton()), (std::pair{u"Search"_qs, keys(Qt::CTRL | Qt::Key_O)}));
    click(sidebar->searchButton());
    EXPECT_EQ(navigation->presentedSheet(), PresentedSheet::quickSearch());

    // The name as stored; the initial from the trimmed name.
    EXPECT_EQ(sidebar->workspaceButton()->text(), u"  home  ");
    ASSERT_TRUE(sidebar->workspaceAvatar());
    WorkspaceAvatar home(std::nullopt, color(ColorAsset::brightBlue), QStringLiteral("H"), 17);
    EXPECT_TRUE(drawSame(sidebar->workspaceAvatar(), home));

    // A blank name shows "W".
    workspace->setName(QStringLiteral("   "));
    EXPECT_EQ(SidebarText::workspaceInitial(workspace->name()), u"W");
    WorkspaceAvatar blank(std::nullopt, color(ColorAsset::brightBlue), QStringLiteral("W"), 17);
    WorkspaceAvatar unknown(std::nullopt, color(ColorAsset::brightBlue), QStringLiteral("?"), 17);
    EXPECT_TRUE(drawSame(sidebar->workspaceAvatar(), blank));
    EXPECT_FALSE(drawSame(sidebar->workspaceAvatar(), unknown));

    // Without an active workspace the title reads "Personal".
    workspaces.setActiveWorkspace(nullptr);
    EXPECT_EQ(sidebar->workspaceButton()->text(), u"Personal");
    WorkspaceAvatar none(std::nullopt, std::nullopt, QString(), 17);
    WorkspaceAvatar questioned(std::nullopt, std::nullopt, std::nullopt, 17);
    EXPECT_TRUE(drawSame(sidebar->workspaceAvatar(), none));
    EXPECT_FALSE(drawSame(sidebar->workspaceAvatar(), questioned)) << "no initial, not a question mark";
}

TEST_F(SidebarHeaderFooterTest, TheWorkspaceMenuListsWorkspacesThenNewWorkspaceAndSettings)
{
    workspace->setName(QStringLiteral("Home"));
    addWorkspace(QStringLiteral("w2"), QStringLiteral("Alpha"));
    Workspace *zed = addWorkspace(QStringLiteral("w0"), QStringLiteral("Zed & Co"));
    showSidebar();
    click(sidebar->workspaceButton());
    QMenu *open = nullptr;
    for (QMenu *menu : sidebar->findChildren<QMenu *>(QStringLiteral("workspaceMenu"))) {
        if (menu->isVisible())
            open = menu;
    }
    ASSERT_TRUE(open) << "a click opens the menu";
    // In id order, not by name.
    EXPECT_EQ(sidebarMenuRows(open), (QStringList{u"[Workspaces]"_qs, u"Zed & Co"_qs, u"Home"_qs, u"Alpha"_qs,
                                                  u"New Workspace"_qs, u"---"_qs, u"Settings"_qs}));
    ASSERT_TRUE(sidebarMenuAction(open, u"Home"_qs) && sidebarMenuAction(open, u"Alpha"_qs));
    EXPECT_TRUE(sidebarMenuAction(open, u"Home"_qs)->isChecked());
    EXPECT_FALSE(sidebarMenuAction(open, u"Alpha"_qs)->isChecked());
    for (const QString &title : {u"Zed & Co"_qs, u"New Workspace"_qs, u"Settings"_qs})
        EXPECT_TRUE(sidebarMenuShowsIcon(open, title)) << title.toStdString();
    ASSERT_TRUE(sidebarTrigger(open, u"New Workspace"_qs));
    EXPECT_EQ(workspaces.workspaceModalMode(), WorkspaceModalMode::create);
    open->close();

    std::unique_ptr<QMenu> menu(Sidebar::buildWorkspaceMenu(nullptr, &workspaces, navigation.get()));
    ASSERT_TRUE(sidebarTrigger(menu.get(), u"Settings"_qs));
    EXPECT_EQ(navigation->presentedSheet(), PresentedSheet::settings(SettingsPage::workspace));
    ASSERT_TRUE(sidebarTrigger(menu.get(), u"Zed & Co"_qs));
    EXPECT_EQ(workspaces.activeWorkspace(), zed);

    // Nine workspaces still offer a new one; ten do not.
    for (int i = 3; i < 9; ++i)
        addWorkspace(QStringLiteral("w%1").arg(i), QStringLiteral("W%1").arg(i));
    ASSERT_EQ(workspaces.workspaces().size(), 9);
    menu.reset(Sidebar::buildWorkspaceMenu(nullptr, &workspaces, navigation.get()));
    EXPECT_TRUE(sidebarMenuAction(menu.get(), u"New Workspace"_qs));
    addWorkspace(QStringLiteral("w9"), QStringLiteral("W9"));
    menu.reset(Sidebar::buildWorkspaceMenu(nullptr, &workspaces, navigation.get()));
    EXPECT_FALSE(sidebarMenuAction(menu.get(), u"New Workspace"_qs));
    EXPECT_TRUE(sidebarMenuAction(menu.get(), u"Settings"_qs));
}

TEST_F(SidebarHeaderFooterTest, TheFooterFocusesAndOffersPluginsOrSettings)
{
    showSidebar();
    SidebarFocusButton *focusButton = sidebar->focusButton();
    ASSERT_TRUE(focusButton);
    EXPECT_TRUE(focusButton->isVisibleTo(sidebar.get()));
    EXPECT_EQ(tooltipOf(focusButton), (std::pair{u"Focus"_qs, QString()}));
    click(focusButton);
    EXPECT_EQ(navigation->presentedSheet(), PresentedSheet::focus());
    EXPECT_FALSE(focusButton->showsSessionDot());
    focus.setCurrentSession(data.makeFocusSession(std::nullopt, std::nullopt));
    EXPECT_TRUE(focusButton->showsSessionDot());
    focus.clearSession();
    EXPECT_FALSE(focusButton->showsSessionDot());

    // With agents on the slot holds the plug-ins, without them the settings.
    EXPECT_TRUE(sidebar->pluginsButton()->isVisibleTo(sidebar.get()));
    EXPECT_FALSE(sidebar->settingsButton()->isVisibleTo(sidebar.get()));
    EXPECT_EQ(tooltipOf(sidebar->pluginsButton()), (std::pair{u"Plugins"_qs, QString()}));
    click(sidebar->pluginsButton());
    EXPECT_EQ(navigation->presentedSheet(), PresentedSheet::plugins());
    disable({Feature::agents, Feature::timeTracking});
    EXPECT_FALSE(sidebar->pluginsButton()->isVisibleTo(sidebar.get()));
    EXPECT_TRUE(sidebar->settingsButton()->isVisibleTo(sidebar.get()));
    EXPECT_FALSE(focusButton->isVisibleTo(sidebar.get()));
    EXPECT_EQ(tooltipOf(sidebar->settingsButton()), (std::pair{u"Settings"_qs, keys(Qt::CTRL | Qt::Key_Comma)}));
    QApplication::processEvents();
    click(sidebar->settingsButton());
    EXPECT_EQ(navigation->presentedSheet(), PresentedSheet::settings());
}

TEST_F(SidebarHeaderFooterTest, TheAccountButtonShowsTheAvatarAndName)
{
    showSidebar();
    EXPECT_EQ(sidebar->accountButton()->text(), u"Account");
    ASSERT_TRUE(sidebar->accountAvatar());
    EXPECT_EQ(sidebar->accountAvatar()->content(), AvatarView::Content::defaultPicture);

    // The profile's photo, and its name.
    QImage photo(64, 64, QImage::Format_RGB32);
    photo.fill(QColor(220, 40, 40));
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(photo.save(path));
    auto profile = std::make_unique<UserProfile>();
    profile->setFirstName(QStringLiteral("ann"));
    profile->setLastName(QStringLiteral("Lee"));
    profile->setPhotoURL(QUrl::fromLocalFile(path));
    users.setProfile(std::move(profile));
    EXPECT_EQ(sidebar->accountButton()->text(), u"ann Lee");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sidebar->accountAvatar()->content() == AvatarView::Content::picture; }))
        << "the photo loads";
    const QImage shown = sidebar->accountAvatar()->grab().toImage();
    const QColor centre = shown.pixelColor(shown.rect().center());
    EXPECT_GT(centre.red(), 150);
    EXPECT_LT(centre.green(), 100);

    // While its menu is open the button is drawn active.
    auto *button = qobject_cast<SidebarItemButton *>(sidebar->accountButton());
    ASSERT_TRUE(button);
    click(button);
    EXPECT_TRUE(button->isActive());
    for (QMenu *menu : sidebar->findChildren<QMenu *>(QStringLiteral("accountMenu")))
        menu->close();
    EXPECT_FALSE(button->isActive());
}

} // namespace
