#pragma once

namespace Vostrel {

// How far a change of a repeating event reaches.
enum class EventSpan {
    thisEvent,    // this occurrence only
    futureEvents, // this and the later occurrences
};

} // namespace Vostrel
