// Masonry placement of 10,000 items (target: under 5 ms) and painting the design-system gallery
// at a device pixel ratio of 2 (target: under 16 ms a frame).
#include "Vostrel/ui/design/masonrylayout.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#ifdef VOSTREL_HAS_GALLERY
#include "gallery.h"
#endif

using namespace Vostrel;

static void MasonryPlaceTenThousand(benchmark::State &state)
{
    QList<QSizeF> sizes;
    const qreal line = (1200.0 - 5 * 8) / 6;
    for (int i = 0; i < 10'000; ++i)
        sizes.append(QSizeF(i % 17 == 0 ? 2 * line + 8 : line, 40 + (i * 37) % 160));
    const MasonryLayout layout(MasonryLayout::Axis::vertical, MasonryLines::fixed(6), 8, 8,
                               MasonryLayout::PlacementMode::fill);
    for (auto _ : state) {
        auto result = layout.place(sizes, QSizeF(1200, 1e9));
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(MasonryPlaceTenThousand)->Unit(benchmark::kMillisecond);

#ifdef VOSTREL_HAS_GALLERY
static void PaintGalleryAt2x(benchmark::State &state)
{
    Gallery gallery;
    gallery.resize(1100, 820);
    gallery.show();
    QImage image(QSize(2200, 1640), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        QPainter painter(&image);
        gallery.render(&painter);
    }
}
BENCHMARK(PaintGalleryAt2x)->Unit(benchmark::kMillisecond);
#endif
