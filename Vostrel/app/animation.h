#pragma once

namespace Vostrel {

// A timing curve shared by views: a spring (response, damping fraction and blend duration,
// in seconds where they are times) or an ease-in-out over a fixed duration.
class Animation
{
public:
    enum class Kind { spring, easeInOut };

    static constexpr Animation spring(double response, double dampingFraction, double blendDuration)
    {
        return Animation(Kind::spring, response, dampingFraction, blendDuration, 0);
    }
    static constexpr Animation easeInOut(double duration) { return Animation(Kind::easeInOut, 0, 0, 0, duration); }

    constexpr Kind kind() const { return m_kind; }
    // Spring parameters; zero for an ease.
    constexpr double response() const { return m_response; }
    constexpr double dampingFraction() const { return m_dampingFraction; }
    constexpr double blendDuration() const { return m_blendDuration; }
    // Length of an ease; zero for a spring.
    constexpr double duration() const { return m_duration; }

    constexpr bool operator==(const Animation &) const = default;

private:
    constexpr Animation(Kind kind, double response, double dampingFraction, double blendDuration, double duration)
        : m_kind(kind), m_response(response), m_dampingFraction(dampingFraction), m_blendDuration(blendDuration),
          m_duration(duration)
    {
    }

    Kind m_kind;
    double m_response;
    double m_dampingFraction;
    double m_blendDuration;
    double m_duration;
};

} // namespace Vostrel
