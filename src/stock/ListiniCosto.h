#pragma once

#include "suite/values/Data.h"

struct ContestoAzienda;

#include <QString>

// Sets the price of an article (with its levels, as stored) in a price list from a new unit
// cost (pdCosto euro, pdCostoLire lire): the row in force at ptDataRif is overwritten in
// place, or a new row starts at that date (at host parameter "Mag.DataListino" when
// "Mag.QualeDataLis" is "D") and the validity periods of the list are recomputed.
//
// psRicarichi raises the cost by mark-ups, one per character: "A" the article's Maggior, any
// other the account's PercRicListClie (or host parameter "Mag.PercRicListClie" when that is
// 0); a list with VAT-inclusive prices then adds the article's sales VAT. The sequence "F"
// that applies no mark-up writes nothing. Prezzo is in euro, PrezzoLire its lire twin; a list
// in lire starts from the lire cost.
//
// Runs under a savepoint of the caller's transaction: a failure undoes only this price list
// and returns normally, so that the posting goes on. The failure is shown in the error box
// ("... Listino non aggiornato"), or, for a caller inside a transaction, written to
// psErrore for it to show once its transaction has ended.
void AggArtListini(const ContestoAzienda& az, const QString& psArticolo, const QString& psLivello1,
                   const QString& psLivello2, const QString& psListino, const Data& ptDataRif,
                   double pdCosto, double pdCostoLire, const QString& psSconto,
                   const QString& psScoSomSost, const QString& psRicarichi, const QString& psGruppo,
                   const QString& psMastro, const QString& psConto, QString* psErrore = nullptr);
