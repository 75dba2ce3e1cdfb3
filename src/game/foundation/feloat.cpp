/*
 * Implements a float with a copy-on-write listener list. Setting a value walks one snapshot of the
 * list, while subscribing and unsubscribing build a new list and swap it in, so a published list
 * is not altered. Arithmetic goes through WithVal, which copies and then sets.
 */
#include "game/foundation/feloat.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "platform/Math.h"

namespace {
// Shared by every feloat: copies share their lists, so an id must mean one listener everywhere.
std::atomic<std::uint64_t> nextListenerId{0};
}  // namespace

feloat::feloat(const feloat& other) : _onChange(other._onChange.load()), _val(other._val) {}

feloat& feloat::operator=(const feloat& other) {
    _onChange.store(other._onChange.load());
    _val = other._val;
    return *this;
}

// The value is stored first, so a callback reading Val() sees the new one. The loop holds its
// snapshot: a listener added by a callback first hears the next set, and one removed is still
// called this time.
void feloat::SetVal(float val) {
    _val = val;
    const std::shared_ptr<const ListenerList> listeners = _onChange.load();
    if (!listeners) return;
    for (const ListenerEntry& entry : *listeners) entry.callback(val);
}

feloat::ListenerId feloat::SubscribeOnChange(Listener listener) {
    // Counting up before use makes the first id 1, so a default ListenerId (0) matches no
    // listener.
    const ListenerId id{++nextListenerId};
    std::shared_ptr<const ListenerList> current = _onChange.load();
    std::shared_ptr<const ListenerList> replacement;
    do {
        auto list = current ? std::make_shared<ListenerList>(*current) : std::make_shared<ListenerList>();
        // The listener is copied, not moved, since a failed exchange repeats the loop and needs it
        // again.
        list->push_back({id, listener});
        replacement = std::move(list);
    } while (!_onChange.compare_exchange_weak(current, replacement));
    return id;
}

bool feloat::UnsubscribeOnChange(ListenerId id) {
    std::shared_ptr<const ListenerList> current = _onChange.load();
    std::shared_ptr<const ListenerList> replacement;
    do {
        if (!current) return false;
        auto list = std::make_shared<ListenerList>(*current);
        if (std::erase_if(*list, [id](const ListenerEntry& entry) { return entry.id == id; }) == 0)
            return false;
        replacement = std::move(list);
    } while (!_onChange.compare_exchange_weak(current, replacement));
    return true;
}

feloat feloat::WithVal(float val) const {
    feloat result(*this);
    result.SetVal(val);
    return result;
}

int feloat::CompareTo(float other) const {
    const bool selfNaN = std::isnan(_val), otherNaN = std::isnan(other);
    if (selfNaN || otherNaN) return selfNaN == otherNaN ? 0 : (selfNaN ? -1 : 1);
    return _val < other ? -1 : (_val > other ? 1 : 0);
}

std::string feloat::ToString() const {
    return ToString(std::locale());
}

std::string feloat::ToString(const std::locale& locale) const {
    std::ostringstream text;
    text.imbue(locale);
    text << _val;
    return text.str();
}

// The upper bound is exclusive: for uint8 the bounds are 0 and 256, so 254.5 rounds to 254 and
// passes, while 255.5 rounds to 256 and throws.
double feloat::RoundedWithin(double lowest, double past) const {
    const double rounded = Mathf::RoundHalfEven(_val);
    if (rounded >= lowest && rounded < past) return rounded;  // false for NaN as well
    throw std::overflow_error("feloat " + ToString(std::locale::classic()) +
                              " does not fit the integer type");
}
