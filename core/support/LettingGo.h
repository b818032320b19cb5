#pragma once

#include <system_error>
#include <thread>
#include <utility>

namespace glyph {

// Gives values back to the heap on a thread of its own, while the caller
// goes on: tens of thousands of lines, each made on one of the pool's
// threads, took a fortieth of a range import to give back on the window's
// thread, between the text going into the box and its frame (windowbench's
// import). Letting go of the next value, and the end of the holder, wait
// for the value before it.
class LettingGo {
public:
    template <typename Value> void Let(Value value)
    {
        // Where no thread can be started, the value is given back here, as
        // the lambda that holds it ends.
        try {
            m_thread = std::jthread([held = std::move(value)]() mutable { const Value gone = std::move(held); });
        } catch (const std::system_error&) {
        }
    }

private:
    std::jthread m_thread;
};

} // namespace glyph
