#pragma once

#include <QString>
#include <cstdint>

struct ContestoAzienda;

// Reads the record of a currency in Monete. A currency without a record has 2 decimals, 2
// management decimals, operator "/" and is no union member ("N"). The outputs that are
// given receive the values; the result is the decimals, or the management decimals when
// only those are asked for.
int32_t LeggiMoneta(const ContestoAzienda& az, const QString& psMoneta,
                    int32_t* piNumDecGest = nullptr, int32_t* piNumDec = nullptr,
                    QString* psOperatore = nullptr, QString* psCee = nullptr);
