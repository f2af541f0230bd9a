// Grabs the gallery in both themes to PNG (GALLERY_GRAB names a folder to keep them) and probes
// the pixels whose colours the design gives.
#include "gallery.h"

#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/values/theme.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

int colourDistance(QRgb a, const QColor &b)
{
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
}

} // namespace

TEST(Gallery, GrabsBothThemes)
{
    Platform::ScopedManualClock clock;
    Gallery gallery;
    gallery.resize(1100, 820);
    gallery.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    clock->advance(std::chrono::milliseconds(1000)); // toggles and indicators come to rest

    QTemporaryDir temp;
    const QString folder = qEnvironmentVariableIsSet("GALLERY_GRAB") ? qEnvironmentVariable("GALLERY_GRAB") : temp.path();
    QDir().mkpath(folder);
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        QWidget *column = gallery.column(scheme);
        const QImage image = column->grab().toImage();
        const QString name = scheme == ColorScheme::dark ? QStringLiteral("gallery-dark.png")
                                                         : QStringLiteral("gallery-light.png");
        ASSERT_TRUE(image.save(QDir(folder).filePath(name)));

        // The column's background is the window background of its theme.
        const QColor background = Theme::windowBackground(scheme);
        EXPECT_LE(colourDistance(image.pixel(4, image.height() - 4), background), 3);

        // A primary glyph button is an accent circle, white glyph aside.
        GlyphButton *primary = nullptr;
        for (GlyphButton *button : column->findChildren<GlyphButton *>())
            if (button->importance() == GlyphImportance::primary())
                primary = button;
        ASSERT_NE(primary, nullptr);
        const QPoint edge = primary->mapTo(column, QPoint(primary->width() / 2, 3));
        const QColor fill = primary->backgroundColor();
        EXPECT_LE(colourDistance(image.pixel(edge), fill), 12) << qPrintable(QColor(image.pixel(edge)).name());

        // Something is drawn in every band of the column (no empty theme).
        int inked = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                if (colourDistance(image.pixel(x, y), background) > 60)
                    ++inked;
        EXPECT_GT(inked, 800);
    }
}
