// Filling the screen with the main window, and importing an image from a file.
#include "Vostrel/ui/presentation/imageimportermodifier.h"
#include "Vostrel/ui/presentation/resizewindowmodifier.h"
#include "Vostrel/ui/presentation/windowaccessor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(ResizeWindowModifier, OnlyTurningOnResizesOnlyTheMainWindow)
{
    QWidget other;
    other.setProperty("identifier", QStringLiteral("settings"));
    other.resize(200, 100);
    other.show();
    QWidget main;
    main.setProperty("identifier", QStringLiteral("main"));
    main.resize(300, 200);
    main.show();
    ASSERT_EQ(ResizeWindowModifier::mainWindow(), &main);
    const QRect available = main.screen()->availableGeometry();
    ASSERT_GT(available.width(), 300);

    ResizeWindowModifier alreadyOn(true);
    EXPECT_EQ(main.size(), QSize(300, 200)); // a flag that starts true does nothing
    alreadyOn.setActive(false);
    EXPECT_EQ(main.size(), QSize(300, 200));
    alreadyOn.setActive(true);
    EXPECT_EQ(main.frameGeometry().size(), available.size());
    EXPECT_EQ(other.size(), QSize(200, 100));
    main.resize(300, 200);
    alreadyOn.setActive(true); // no change of the flag
    EXPECT_EQ(main.size(), QSize(300, 200));
}

TEST(ImageImporterModifier, LoadsImagesRefusesTheRest)
{
    QTemporaryDir folder;
    int imported = 0;
    QSize last;
    ImageImporterModifier importer(nullptr, [&](const QImage &image) {
        ++imported;
        last = image.size();
    });
    QImage picture(12, 7, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString png = folder.filePath(QStringLiteral("picture.png"));
    const QString jpeg = folder.filePath(QStringLiteral("picture.jpg"));
    ASSERT_TRUE(picture.save(png));
    ASSERT_TRUE(picture.save(jpeg));
    EXPECT_TRUE(importer.importFile(png));
    EXPECT_TRUE(importer.importFile(jpeg));
    EXPECT_EQ(imported, 2);
    EXPECT_EQ(last, QSize(12, 7));

    // A file that claims to be an image but holds no decodable one, a missing file, and a
    // picture too large to decode: nothing is called.
    const QString broken = folder.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\nnot really");
    file.close();
    EXPECT_FALSE(importer.importFile(broken));
    EXPECT_FALSE(importer.importFile(folder.filePath(QStringLiteral("missing.png"))));
    QImage huge(ImageImporterModifier::maximumSide + 1, 1, QImage::Format_Mono);
    huge.fill(0);
    const QString wide = folder.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(huge.save(wide));
    EXPECT_FALSE(importer.importFile(wide));
    EXPECT_EQ(imported, 2);

    // Presenting shows the chooser; cancelling it calls nothing and clears the flag.
    importer.setPresented(true);
    ASSERT_TRUE(importer.isPresented());
    importer.dialog()->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(importer.isPresented());
    EXPECT_EQ(imported, 2);
}

TEST(WindowAccessor, HandsOverItsWindowOnceAfterATurn)
{
    QWidget window;
    window.show();
    QList<QWidget *> seen;
    auto *accessor = new WindowAccessor([&](QWidget *w) { seen.append(w); }, &window);
    EXPECT_TRUE(seen.isEmpty()); // not at once
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first(), &window);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.size(), 1);
    Q_UNUSED(accessor);

    // Not in a window when the turn comes: nothing, and no retry.
    QList<QWidget *> none;
    QWidget later;
    auto *alone = new WindowAccessor([&](QWidget *w) { none.append(w); });
    QCoreApplication::processEvents();
    alone->setParent(&later);
    later.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(none.isEmpty());

    QWidget rounded;
    rounded.show();
    WindowCornerRadiusModifier::apply(&rounded, 12);
    EXPECT_FALSE(rounded.property(WindowCornerRadiusModifier::propertyName).isValid());
    QCoreApplication::processEvents();
    EXPECT_EQ(rounded.property(WindowCornerRadiusModifier::propertyName).toReal(), 12);
}
