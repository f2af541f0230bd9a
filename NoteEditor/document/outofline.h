#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace NoteEditor {

// An optional value kept behind one pointer. A block carries several payloads of which at most
// one is ever set, so holding each inline would make every block (and every move of one) several
// times larger than its text. Reads like std::optional; copies are deep, so two copies never
// share mutable state.
template<typename T>
class OutOfLine
{
public:
    using value_type = T;

    OutOfLine() noexcept = default;
    OutOfLine(std::nullopt_t) noexcept {}
    OutOfLine(const T &value) : m_value(std::make_unique<T>(value)) {}
    OutOfLine(T &&value) : m_value(std::make_unique<T>(std::move(value))) {}
    OutOfLine(const std::optional<T> &value)
        : m_value(value ? std::make_unique<T>(*value) : nullptr)
    {
    }
    OutOfLine(const OutOfLine &other)
        : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr)
    {
    }
    OutOfLine(OutOfLine &&other) noexcept = default;
    ~OutOfLine() = default;

    OutOfLine &operator=(const OutOfLine &other)
    {
        if (this != &other)
            *this = other.m_value ? OutOfLine(*other.m_value) : OutOfLine();
        return *this;
    }
    OutOfLine &operator=(OutOfLine &&other) noexcept = default;
    OutOfLine &operator=(std::nullopt_t) noexcept
    {
        m_value.reset();
        return *this;
    }
    OutOfLine &operator=(const T &value)
    {
        if (m_value)
            *m_value = value;
        else
            m_value = std::make_unique<T>(value);
        return *this;
    }
    OutOfLine &operator=(T &&value)
    {
        if (m_value)
            *m_value = std::move(value);
        else
            m_value = std::make_unique<T>(std::move(value));
        return *this;
    }
    OutOfLine &operator=(const std::optional<T> &value)
    {
        if (value)
            return *this = *value;
        m_value.reset();
        return *this;
    }

    bool has_value() const noexcept { return m_value != nullptr; }
    explicit operator bool() const noexcept { return m_value != nullptr; }

    const T *operator->() const noexcept { return m_value.get(); }
    T *operator->() noexcept { return m_value.get(); }
    const T &operator*() const noexcept { return *m_value; }
    T &operator*() noexcept { return *m_value; }

    const T &value() const
    {
        if (!m_value)
            throw std::bad_optional_access();
        return *m_value;
    }
    T &value()
    {
        if (!m_value)
            throw std::bad_optional_access();
        return *m_value;
    }
    template<typename U>
    T value_or(U &&fallback) const
    {
        return m_value ? *m_value : T(std::forward<U>(fallback));
    }

    template<typename... Args>
    T &emplace(Args &&...args)
    {
        m_value = std::make_unique<T>(std::forward<Args>(args)...);
        return *m_value;
    }
    void reset() noexcept { m_value.reset(); }

    // The value as a plain optional, for code that keeps one.
    std::optional<T> toOptional() const
    {
        return m_value ? std::optional<T>(*m_value) : std::nullopt;
    }

    friend bool operator==(const OutOfLine &a, const OutOfLine &b)
    {
        if (!a.m_value || !b.m_value)
            return !a.m_value && !b.m_value;
        return *a.m_value == *b.m_value;
    }
    friend bool operator==(const OutOfLine &a, const T &b) { return a.m_value && *a.m_value == b; }
    friend bool operator==(const OutOfLine &a, std::nullopt_t) noexcept { return !a.m_value; }
    friend bool operator==(const OutOfLine &a, const std::optional<T> &b)
    {
        return b ? a == *b : !a.m_value;
    }

private:
    std::unique_ptr<T> m_value;
};

} // namespace NoteEditor
