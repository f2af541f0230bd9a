#include "ZuvedovIdovev/export/scenewire.h"
#include "ZuvedovIdovev/export/svgrenderer.h"
#include "ZuvedovIdovev/scene/renderscene.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QXmlStreamReader>

#include <cstddef>
#include <cstdint>
#include <cstring>

// The bytes are read as a scene record (JSON); every scene that reads must be written as SVG
// that an XML reader accepts to its end. Scenes are also built straight from raw doubles, so
// huge, negative and non-finite numbers reach the writer.

namespace {

using namespace ZuvedovIdovev;

void checkWellFormed(const QString &svg)
{
    QXmlStreamReader reader(svg);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        __builtin_trap();
}

double take(const uint8_t *&data, size_t &size)
{
    double value = 0;
    if (size >= sizeof value) {
        std::memcpy(&value, data, sizeof value);
        data += sizeof value;
        size -= sizeof value;
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
        if (!doc.isObject())
            return 0;
        const auto wire = SceneWire::fromJson(doc.object());
        if (!wire)
            return 0;
        const auto scene = wire->scene();
        if (scene)
            checkWellFormed(SVGRenderer::svg(*scene));
        return 0;
    }
    ++data;
    --size;
    RenderScene scene{QSizeF(take(data, size), take(data, size)), DiagramColor(), {}};
    scene.background.red = take(data, size);
    while (size >= 8 * 6 + 1 && scene.elements.size() < 64) {
        const uint8_t kind = data[0];
        ++data;
        --size;
        const double a = take(data, size), b = take(data, size), c = take(data, size), d = take(data, size);
        const double e = take(data, size), f = take(data, size);
        DiagramColor color;
        color.red = e;
        color.alpha = f;
        switch (kind % 4) {
        case 0:
            scene.elements.append(RenderScene::Shape{RenderScene::RoundedRect{{a, b, c, d}, e}, color,
                                                     RenderScene::Stroke{color, f, true}});
            break;
        case 1:
            scene.elements.append(RenderScene::Polyline{{{a, b}, {c, d}}, {color, e, false}, true, true});
            break;
        case 2: {
            RenderScene::Text text;
            text.string = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(std::min<size_t>(size, 16)));
            text.center = {a, b};
            text.fontSize = c;
            text.rotation = d;
            text.color = color;
            text.backing = color;
            scene.elements.append(text);
            break;
        }
        default:
            scene.elements.append(RenderScene::Shape{
                RenderScene::Path{{RenderScene::Move{{a, b}}, RenderScene::Quad{{c, d}, {e, f}}, RenderScene::Close{}}},
                std::nullopt, std::nullopt});
        }
    }
    checkWellFormed(SVGRenderer::svg(scene));
    return 0;
}
