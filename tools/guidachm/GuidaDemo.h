#pragma once

#include "guidachm/ScritturaChm.h"

// The help context id of the parameter form, which the manual selection form carries too.
inline constexpr int32_t kContestoEvasione = 35400;

// The demo's help file: a page for the parameter form, at which F1 opens it, and one for the
// manual selection form, reached from it, from the contents and from the index.
GuidaHtml GuidaDemo();
