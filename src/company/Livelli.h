#pragma once

#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>
#include <optional>

struct ContestoAzienda;

// Size/colour levels of articles. A row without a level holds the placeholder "~ç~".

inline const QString kLivelloVuoto = QStringLiteral("~ç~");

// The level without its leading blanks (the caller's variable changes too), or the
// placeholder when nothing is left.
QString NormLivello(QString& psLivello);

// The conditions " And Livello1 = ... And Livello2 = ..." for a query on a table keyed by
// article and levels. Level k keeps its own value when it is given, the level count reaches
// k (or pbForza), pbNoLivelli is not set and the company manages levels (host parameter
// "Mag.GesTaglie" "S"); otherwise it is the placeholder.
QString PrepSqlLivelli(const ContestoAzienda& az, int16_t piNumLivelli,
                       const std::optional<Variant>& pvLivello1 = std::nullopt,
                       const std::optional<Variant>& pvLivello2 = std::nullopt,
                       bool pbNoLivelli = false, bool pbForza = false);
