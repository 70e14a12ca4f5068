#pragma once

#include <QString>

class GestRecordset;
struct ContestoAzienda;

// Price lists and promotions of articles.

// Keeps the validity periods of an article's prices in one list contiguous after a price
// starting on psDataInizio ("dd/mm/yyyy") has been written: that period ends the day before
// the next one starts (31/12/9999 when none follows) and the period before it ends the day
// before it starts. A single period is open-ended; a start date no period has changes nothing.
void AggDataFineListini(const ContestoAzienda& az, const QString& psArticolo, QString psLivello1,
                        QString psLivello2, const QString& psListino, const QString& psDataInizio);

// Warns when the promotional price row under psChiave asks for it (MessProm "S").
void ControllaPromozione(GestRecordset& pRs, const QString& psChiave);
// The same notice as a text, for callers inside a transaction that show it later: empty when
// the row does not ask for it.
QString TestoPromozione(GestRecordset& pRs, const QString& psChiave);

// "Articolo con prezzo in promozione: " and the promotion's description.
void MsgPromozione(const QString& psDescrizione);
