#pragma once

#include "suite/values/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

class GestRecordset;
struct ContestoAzienda;

// Pieces the article updates of a movement row share: the level pair that keys an article
// table, reading the row and its header, and creating a row of a table that postings add to.

// The levels of the key of an article table (progressives, costs, supplier data) for a
// movement row: a level row keeps its own level k when the company manages levels
// ("Mag.GesTaglie" "S") and the table distinguishes at least k levels (piLivelli: 2 for the
// progressives, the article's FlagLivLis for costs and supplier data); every other level is
// the placeholder "~ç~". The same pair serves the lookup and the insert, so that one key
// never gets a second row.
std::pair<QString, QString> LivelliChiave(const ContestoAzienda& az, bool pbRigaLivello,
                                          const Variant& pvLivello1, const Variant& pvLivello2,
                                          int16_t piLivelli);

// " And Livello1 = '...' And Livello2 = '...'" for a level pair.
QString SqlLivelli(const std::pair<QString, QString>& livelli);

// A code of the reason or of the row read from a recordset, trimmed ("" for Null).
QString Codice(GestRecordset& recs, const QString& chiave, QStringView campo);
// A number read from a recordset, Null and Empty as 0.
double Numero(GestRecordset& recs, const QString& chiave, QStringView campo);

// Creates the row of a table whose numbers postings add to, with every number not in the
// key at 0, unless it exists: inside a savepoint, so that a row another workstation created
// meanwhile (3022) leaves the caller's transaction usable. True when this call created it.
bool CreaRigaSeManca(const ContestoAzienda& az, const QString& psTabella,
                     const std::vector<std::pair<QString, Variant>>& chiave);

// One relative update of a row by its key: each assignment is "Column = expression" with
// values already written as SQL literals. Nothing is run for no assignment.
void AggiornaRiga(const ContestoAzienda& az, const QString& psTabella,
                  const QStringList& assegnazioni,
                  const std::vector<std::pair<QString, Variant>>& chiave);

// "Col = COALESCE(Col, 0) + delta" (a row of another program may hold Null).
QString Somma(const QString& colonna, double delta);
// "Col = data" unless the stored date is later: a Null stored date counts as the earliest.
QString DataSeSuccessiva(const QString& colonna, const Variant& data);
