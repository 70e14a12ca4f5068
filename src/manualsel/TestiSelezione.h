#pragma once

#include <QString>
#include <cstdint>

// Messages of the manual selection.

// The error being handled (call it from a catch block): "Errore N° " code ": " description
// " in EvasioneManuale", with " (" psProcedura ")" after it when one is named.
QString TestoErroreSelezione(const QString& psProcedura);

// A quote lock the selection could not release: held by psUtente, or the error that kept it
// from being read (plNumero 0 and no description when there was none).
QString TestoLockNonRilasciato(int32_t plNumero, const QString& psDescrizione, int16_t piAnno,
                               int32_t plNumRif, const QString& psUtente);
