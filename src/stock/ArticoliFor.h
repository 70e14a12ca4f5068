#pragma once

#include <QString>

class GestRecordset;
struct ContestoAzienda;

// Records what a posted movement row said about its article for the movement's supplier
// (ArticoliFor): the movement's date, the row's unit value plus its share of the movement's
// expenses (CalcQuotaSpese with pdBaseRipart and psModoRipart), the row's unit of measure and
// the movement's currency. The row of the article, its price levels (the article's
// FlagLivLis) and the supplier account is created when missing; a row already written by a
// later movement stays as it is. A row with no positive unit value, or with a negative stock
// quantity, changes nothing. The header joined with its reason is open under psMovTes, the
// row joined with its article under psMovDett (fields named after psTab).
void AggArticoliFor(const ContestoAzienda& az, GestRecordset& pgRecs, const QString& psMovTes,
                    const QString& psMovDett, const QString& psTipoRiga, const QString& psTab,
                    double pdBaseRipart, const QString& psModoRipart);
