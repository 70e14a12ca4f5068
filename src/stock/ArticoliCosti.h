#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class GestRecordset;
struct ContestoAzienda;

// Carries one movement row into the article's yearly costs (psModo "A") or takes back what
// can be taken back ("D"): the weighted average (posting recomputes it over the stock the
// progressives now hold; un-posting marks it CMPValido "N"), the last cost with the row's
// share of the movement's expenses and the price lists fed from it (the detail row's
// ListDaAgg and ListDaAggClie), the highest cost, the purchase or sales totals and the
// quantity and value behind the average load cost. The row's values come from the posting
// state; pdVarGiacenza and piAggMedio are what the progressives gave for the row.
//
// The cost row of the movement's year, article and price levels (the article's FlagLivLis)
// is opened under psChiaveCosti, created with every number at 0 when posting; un-posting a
// row that has none does nothing. Totals and average-load values are added by relative
// statements. A price list that cannot be set is undone alone: its message goes to
// pcAvvisi, for the caller to show once its transaction has ended (left out: the error box).
void AggArticoliCosti(const ContestoAzienda& az, const QString& psModo, GestRecordset& pgRecs,
                      const QString& psMovTes, const QString& psMovDett, const QString& psTipoRiga,
                      const QString& psTab, QString& psChiaveCosti, double pdVarGiacenza,
                      int16_t piAggMedio, double pdBaseRipart, const QString& psModoRipart,
                      QStringList* pcAvvisi = nullptr);
