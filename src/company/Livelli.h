#pragma once

#include "suite/Variant.h"

#include <QString>
#include <cstdint>
#include <optional>

// Size/colour levels of articles. A row without a level holds the placeholder "~ç~".

inline const QString kLivelloVuoto = QStringLiteral("~ç~");

// The level without its leading blanks (the caller's variable changes too), or the
// placeholder when nothing is left.
QString NormLivello(QString& psLivello);
