#include "ZuvedovIdovev/model/packetdiagram.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const PacketDiagram::Field &a, const PacketDiagram::Field &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.startBit, v.endBit, v.label);
    });
}

size_t qHash(const PacketDiagram::Field &value, size_t seed)
{
    return ModelHashing::fields(seed, value.startBit, value.endBit, value.label);
}

bool operator==(const PacketDiagram &a, const PacketDiagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.title, v.fields); });
}

size_t qHash(const PacketDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.fields);
}

} // namespace ZuvedovIdovev
