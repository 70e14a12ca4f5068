#pragma once

#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>

struct ContestoAzienda;

// The total a movement's expenses are shared by: the sum of the quantities (psTipoRipart "Q")
// or of the row values ("V") of the movement's rows in MovMagDett followed by psSuffisso
// ("App" for the staged rows, "" for the posted ones). Any other basis gives 0 without a
// query; a movement without rows gives Null (the sum over no rows), unrounded otherwise.
//
// A failure gives 0: shown in the program's error box, or, when psErrore is given (a caller
// inside a transaction shows no box), written there as the box would show it. A suffix other
// than "" and "App" is refused as such a failure.
Variant TotaliMovMag(const ContestoAzienda& az, const QString& psTipoRipart, int16_t piAnno,
                     int32_t plNumReg, const QString& psSuffisso, QString* psErrore = nullptr);
