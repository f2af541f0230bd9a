#pragma once

#include <QtCore/QPointer>

#include <variant>

namespace Vostrel {

class FocusSegment;

// Which focus-segment sheet is shown: one for a new segment, or one editing a segment.
struct FocusSegmentModalMode
{
    struct Create
    {
        bool operator==(const Create &) const = default;
    };
    struct Edit
    {
        QPointer<FocusSegment> segment;
        bool operator==(const Edit &other) const;
    };

    std::variant<Create, Edit> value;

    static FocusSegmentModalMode create() { return {Create{}}; }
    static FocusSegmentModalMode edit(FocusSegment *segment);
    bool isCreate() const { return std::holds_alternative<Create>(value); }
    bool operator==(const FocusSegmentModalMode &) const = default;
};

} // namespace Vostrel
