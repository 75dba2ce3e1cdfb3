#pragma once
#include <atomic>
#include <memory>
#include <mutex>

// A shared pointer read and replaced atomically: std::atomic<std::shared_ptr> where the standard
// library has it, a small lock around the pointer where it does not (the browser's libc++).
template <class T>
class AtomicShared {
public:
    AtomicShared() = default;
    explicit AtomicShared(std::shared_ptr<T> value) : _value(std::move(value)) {}

#if defined(__cpp_lib_atomic_shared_ptr)
    std::shared_ptr<T> load() const {
        return _value.load();
    }
    void store(std::shared_ptr<T> value) {
        _value.store(std::move(value));
    }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        return _value.compare_exchange_weak(expected, std::move(desired));
    }

private:
    std::atomic<std::shared_ptr<T>> _value;
#else
    std::shared_ptr<T> load() const {
        const std::lock_guard lock(_mutex);
        return _value;
    }
    void store(std::shared_ptr<T> value) {
        const std::lock_guard lock(_mutex);
        _value = std::move(value);
    }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        const std::lock_guard lock(_mutex);
        if (_value == expected) {
            _value = std::move(desired);
            return true;
        }
        expected = _value;
        return false;
    }

private:
    mutable std::mutex _mutex;
    std::shared_ptr<T> _value;
#endif
};
