#pragma once

#include <utility>

// Runs a step whose failure must not stop what calls it (an optional step of a form's start,
// the exit section of a run): whatever it raises is dropped.
template <typename F>
void SenzaErrori(F&& passo) noexcept {
    try {
        std::forward<F>(passo)();
    } catch (...) {
    }
}
