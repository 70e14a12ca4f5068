/*
 * Keeps the end dates of an article's price-list rows chained: each row ends the day before the
 * next one starts, and the last ends on the open date 9999-12-31. AggDataFineListini fixes the row
 * starting on a given date and the row before it. The promotion functions build or show the
 * promotion message for a row marked MessProm = "S".
 */
#include "company/Listini.h"

#include "company/ContestoAzienda.h"
#include "company/Livelli.h"
#include "frame/MsgCom.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Data.h"

namespace {

const ::Data kFineAperta = ::Data::daGma(9999, 12, 31);

void ScriviDataFine(GestRecordset& rs, const QString& k, const ::Data& fine) {
    rs.Modifica(k);
    rs.ScriviCampo(k, u"DataFine", fine);
    rs.Aggiorna(k);
}

}  // namespace

void AggDataFineListini(const ContestoAzienda& az, const QString& psArticolo, QString psLivello1,
                        QString psLivello2, const QString& psListino, const QString& psDataInizio) {
    const QString livello1 = NormLivello(psLivello1);
    const QString livello2 = NormLivello(psLivello2);
    const ::Data inizio = Variant(psDataInizio).data();
    GestRecordset rs;
    const QString k =
        rs.ApriRs(az.db, {},
                  QStringLiteral("SELECT ArtListini.* FROM ArtListini WHERE Articolo = ") +
                      UtilDbase::FormattaSql(psArticolo) + QStringLiteral(" and Livello1 = ") +
                      UtilDbase::FormattaSql(livello1) + QStringLiteral(" and Livello2 = ") +
                      UtilDbase::FormattaSql(livello2) + QStringLiteral(" and Listino = ") +
                      UtilDbase::FormattaSql(psListino) + QStringLiteral(" order by DataInizio"),
                  false, kRsModificabile);
    // No rows: nothing changes. A single row is made open-ended whatever psDataInizio says.
    if (rs.NessunRecord(k)) {
        return;
    }
    if (rs.NumRecord(k) == 1) {
        ScriviDataFine(rs, k, kFineAperta);
        return;
    }
    // A start date that matches no row leaves every row as it is.
    const QString criterio = QStringLiteral("datainizio = ") + UtilDbase::FormattaSql(inizio);
    rs.CercaPrimo(k, criterio);
    if (rs.NonTrovato(k)) {
        return;
    }
    ::Data fine = kFineAperta;
    // Example: rows starting 1 Jan, 1 Mar and 1 Jun with psDataInizio 1 Mar. The 1 Mar row ends 31
    // May, and the 1 Jan row ends the day before 1 Mar.
    rs.MuoviSucc(k);
    if (!rs.Eof(k)) {
        fine = rs.LeggiCampo(k, u"DataInizio").data().piuGiorni(-1);
    }
    // Searched again because MuoviSucc moved off the row; that row is then rewritten.
    rs.CercaPrimo(k, criterio);
    ScriviDataFine(rs, k, fine);
    // When Posizione is above 0, the row before is closed the day before the new start.
    if (rs.Posizione(k) > 0) {
        rs.MuoviPrec(k);
        ScriviDataFine(rs, k, inizio.piuGiorni(-1));
    }
}

void ControllaPromozione(GestRecordset& pRs, const QString& psChiave) {
    const QString testo = TestoPromozione(pRs, psChiave);
    if (!testo.isEmpty()) {
        msgCom(testo);
    }
}

QString TestoPromozione(GestRecordset& pRs, const QString& psChiave) {
    // Only MessProm "S" (any case) gives a message; otherwise the text is empty and
    // ControllaPromozione shows nothing.
    if (pRs.LeggiCampo(psChiave, u"MessProm").testo().compare(u"S", Qt::CaseInsensitive) != 0) {
        return {};
    }
    return QStringLiteral("Articolo con prezzo in promozione: \r\n") +
           pRs.LeggiCampo(psChiave, u"Descrizione").testo();
}

void MsgPromozione(const QString& psDescrizione) {
    msgCom(QStringLiteral("Articolo con prezzo in promozione: \r\n") + psDescrizione);
}
