#include "ZuvedovIdovev/model/packetdiagram.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const PacketDiagram::Field &value, size_t seed)
{
    return ModelHashing::fields(seed, value.startBit, value.endBit, value.label);
}

size_t qHash(const PacketDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.fields);
}

} // namespace ZuvedovIdovev
