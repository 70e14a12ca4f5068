#pragma once

#include "suite/values/Errore.h"

#include <functional>

// The number of the `Errore` the action raises; 0 when it raises none.
inline int NumeroErrore(const std::function<void()>& azione) {
    try {
        azione();
    } catch (const Errore& e) {
        return e.numero();
    }
    return 0;
}
