#pragma once
// Values the back-end draws: the fields of the widgets and of the transform. Each reads
// like the plain value it holds, and assigning it a different value counts one change of
// the picture. The back-end compares that count with the one it last drew, so a frame in
// which nothing changed costs no walk over the scene at all.
//
// Whole values and their parts are assigned as before (`text.text = "Shop"`,
// `transform.localPosition.x = 22`, `image.color.a = 0.5f`); a template that wants one
// type for both of its arguments (std::max) takes the plain value: `float{size.x}`.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/math.hpp"

namespace engine {

namespace detail {
inline std::uint64_t drawnChanges = 0;
}  // namespace detail

// How many times something drawn has changed since the process started.
inline std::uint64_t DrawnChanges() { return detail::drawnChanges; }
// For changes the fields cannot see: objects shown, hidden, added or removed.
inline void MarkDrawnChanged() { ++detail::drawnChanges; }

// A number, flag or choice that is drawn.
template <typename T>
class Drawn {
public:
    constexpr Drawn() = default;
    constexpr explicit Drawn(T value) : value_(value) {}
    constexpr Drawn(const Drawn&) = default;
    Drawn& operator=(const Drawn& other) { return *this = other.value_; }
    Drawn& operator=(T value) {
        if (!(value_ == value)) {
            value_ = value;
            MarkDrawnChanged();
        }
        return *this;
    }
    constexpr operator T() const { return value_; }

    Drawn& operator+=(T delta)
        requires std::is_arithmetic_v<T>
    {
        return *this = static_cast<T>(value_ + delta);
    }
    Drawn& operator-=(T delta)
        requires std::is_arithmetic_v<T>
    {
        return *this = static_cast<T>(value_ - delta);
    }
    Drawn& operator*=(T factor)
        requires std::is_arithmetic_v<T>
    {
        return *this = static_cast<T>(value_ * factor);
    }

private:
    T value_{};
};

// Assigned whole (from a Vec2 or a braced list) or in parts; each part counts alone.
struct DrawnVec2 {
    Drawn<float> x, y;

    constexpr DrawnVec2() = default;
    constexpr DrawnVec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr DrawnVec2(Vec2 value) : x(value.x), y(value.y) {}
    constexpr operator Vec2() const { return {x, y}; }
    friend bool operator==(const DrawnVec2& a, Vec2 b) { return Vec2(a) == b; }
};

struct DrawnVec3 {
    Drawn<float> x, y, z;

    constexpr DrawnVec3() = default;
    constexpr DrawnVec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr DrawnVec3(Vec3 value) : x(value.x), y(value.y), z(value.z) {}
    constexpr operator Vec3() const { return {x, y, z}; }
    friend bool operator==(const DrawnVec3& a, Vec3 b) { return Vec3(a) == b; }
};

struct DrawnColor {
    Drawn<float> r{1}, g{1}, b{1}, a{1};

    constexpr DrawnColor() = default;
    constexpr DrawnColor(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr DrawnColor(Color value) : r(value.r), g(value.g), b(value.b), a(value.a) {}
    constexpr operator Color() const { return {r, g, b, a}; }
    friend bool operator==(const DrawnColor& x, Color y) { return Color(x) == y; }
};

// A drawn text, read like a const std::string; it changes only by assignment.
class DrawnString {
public:
    DrawnString() = default;
    explicit DrawnString(std::string value) : value_(std::move(value)) {}
    DrawnString(const DrawnString&) = default;
    DrawnString& operator=(const DrawnString& other) { return *this = std::string_view(other.value_); }
    DrawnString& operator=(std::string value) {
        if (value_ != value) {
            value_ = std::move(value);
            MarkDrawnChanged();
        }
        return *this;
    }
    DrawnString& operator=(std::string_view value) {
        if (value_ != value) {
            value_ = value;
            MarkDrawnChanged();
        }
        return *this;
    }
    DrawnString& operator=(const char* value) { return *this = std::string_view(value); }

    operator const std::string&() const { return value_; }
    operator std::string_view() const { return value_; }
    const std::string& str() const { return value_; }
    bool empty() const { return value_.empty(); }
    std::size_t size() const { return value_.size(); }
    const char* c_str() const { return value_.c_str(); }
    std::string::const_iterator begin() const { return value_.begin(); }
    std::string::const_iterator end() const { return value_.end(); }
    std::string substr(std::size_t from, std::size_t count = std::string::npos) const {
        return value_.substr(from, count);
    }
    std::size_t find(std::string_view part, std::size_t from = 0) const { return value_.find(part, from); }
    bool starts_with(std::string_view part) const { return value_.starts_with(part); }
    bool ends_with(std::string_view part) const { return value_.ends_with(part); }

    friend bool operator==(const DrawnString& a, std::string_view b) { return a.value_ == b; }
    friend std::string operator+(const DrawnString& a, std::string_view b) { return a.value_ + std::string(b); }
    friend std::string operator+(std::string_view a, const DrawnString& b) { return std::string(a) + b.value_; }
    friend std::ostream& operator<<(std::ostream& out, const DrawnString& text) { return out << text.value_; }

private:
    std::string value_;
};

}  // namespace engine
