#pragma once

// feloat: a float that tells its listeners whenever it is set, for fields a component wants to
// watch change.
//
// How the value-type rules map to C++:
// - Val read / write: Val() and SetVal(v). Every SetVal notifies, also when the value is the same.
// - Event_OnChange: SubscribeOnChange(callback) returns a ListenerId; UnsubscribeOnChange(id)
//   takes that one listener out. The list is an immutable shared snapshot replaced atomically
//   (compare-exchange loop), so copies share it until one of them subscribes or unsubscribes.
// - Copy and assignment copy value and listener list and notify nobody. Constructing from a float
//   is explicit, so "f = 2.0f" cannot silently drop f's listeners; set values through SetVal.
// - Arithmetic (+ - * / and unary -): the result is a copy of the left operand whose listeners
//   are told the result; the left operand keeps its value. Right operands: feloat, float, double
//   (narrowed to float first) or int32. Unary + is a plain copy. There is no compound assignment.
// - == and != : NaN equals NaN. < > <= >= : plain float comparison (all false with a NaN).
//   CompareTo: -1 / 0 / 1 with NaN ordered first and equal to NaN.
// - Text: ToString() in the global C++ locale, ToString(locale) for a given one (the format
//   provider), both the usual ostream float text; operator<< writes the same.
// - Conversions, all explicit: bool (true for any non-zero, NaN included), float, double, and the
//   8/16/32/64-bit signed and unsigned integers (round half to even; std::overflow_error when the
//   rounded value is out of range, NaN or infinite). Decimal has no C++ counterpart: use double.
//   Character and date conversions are not declared, so they fail at compile time instead of with
//   an invalid-cast error. The type code and boxing have no use in C++ and are left out.

#include <atomic>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <locale>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/foundation/AtomicShared.h"

class feloat;

// The right operands arithmetic and comparisons take; anything else does not compile rather than
// converting silently.
template <class T>
concept FeloatOperand = std::same_as<T, feloat> || std::same_as<T, float> || std::same_as<T, double> ||
    std::same_as<T, std::int32_t>;

template <class T>
concept FeloatInteger = std::same_as<T, std::int8_t> || std::same_as<T, std::int16_t> ||
    std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t> || std::same_as<T, std::uint8_t> ||
    std::same_as<T, std::uint16_t> || std::same_as<T, std::uint32_t> || std::same_as<T, std::uint64_t>;

class feloat {
public:
    struct ListenerId {
        std::uint64_t value = 0;
        bool operator==(const ListenerId&) const = default;
    };
    using Listener = std::function<void(float)>;

    feloat() = default;
    explicit feloat(float val) { SetVal(val); }  // nobody listens yet, so nobody is told
    feloat(const feloat& other);
    feloat& operator=(const feloat& other);
    ~feloat() = default;

    float Val() const { return _val; }
    void SetVal(float val);

    ListenerId SubscribeOnChange(Listener listener);
    bool UnsubscribeOnChange(ListenerId id);  // false when this copy's list does not hold it

    feloat operator+() const { return *this; }
    feloat operator-() const { return WithVal(-_val); }

    template <FeloatOperand T>
    friend feloat operator+(const feloat& left, const T& right) {
        return left.WithVal(left._val + ValueOf(right));
    }
    template <FeloatOperand T>
    friend feloat operator-(const feloat& left, const T& right) {
        return left.WithVal(left._val - ValueOf(right));
    }
    template <FeloatOperand T>
    friend feloat operator*(const feloat& left, const T& right) {
        return left.WithVal(left._val * ValueOf(right));
    }
    template <FeloatOperand T>
    friend feloat operator/(const feloat& left, const T& right) {
        return left.WithVal(left._val / ValueOf(right));
    }

    template <FeloatOperand T>
    bool operator==(const T& right) const {
        return Equals(_val, ValueOf(right));
    }
    template <FeloatOperand T>
    std::partial_ordering operator<=>(const T& right) const {
        return _val <=> ValueOf(right);
    }

    int CompareTo(const feloat& other) const { return CompareTo(other._val); }
    int CompareTo(float other) const;

    std::string ToString() const;
    std::string ToString(const std::locale& locale) const;
    friend std::ostream& operator<<(std::ostream& out, const feloat& value) { return out << value._val; }

    explicit operator bool() const { return _val != 0.0f; }
    explicit operator float() const { return _val; }
    explicit operator double() const { return _val; }
    template <FeloatInteger T>
    explicit operator T() const {
        return static_cast<T>(RoundedWithin(static_cast<double>(std::numeric_limits<T>::min()),
                                            static_cast<double>(std::numeric_limits<T>::max()) + 1.0));
    }

private:
    struct ListenerEntry {
        ListenerId id;
        Listener callback;
    };
    using ListenerList = std::vector<ListenerEntry>;

    static float ValueOf(const feloat& value) { return value._val; }
    static float ValueOf(float value) { return value; }
    static float ValueOf(double value) { return static_cast<float>(value); }
    static float ValueOf(std::int32_t value) { return static_cast<float>(value); }
    static bool Equals(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

    // A copy carrying this one's listeners, set to val through SetVal (so they hear of it).
    feloat WithVal(float val) const;

    // The value rounded half to even, if it lies in [lowest, past); throws std::overflow_error if not.
    double RoundedWithin(double lowest, double past) const;

    AtomicShared<const ListenerList> _onChange;
    float _val = 0.0f;
};
