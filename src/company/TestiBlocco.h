#pragma once

#include <QString>
#include <cstdint>

// The texts that record locks show.

// The utility that removes a stale lock of the given kind of work (its Gestione), "" when the
// suite has none.
QString NomeUtilitySblocco(const QString& psGestione);

// The notice for a record another user holds: description, year, number and holder, then
// the utility that unlocks it.
QString TestoRecordInUso(const QString& psDescrizione, int16_t piAnno, int32_t plNumReg,
                         const QString& psUtente, const QString& psGestione);

// The notice for a lock row the database refused (a duplicate, or a driver failure).
QString TestoRecordInUsoBreve(const QString& psDescrizione);
