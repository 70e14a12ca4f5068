// The rows that follow a body row the user changed: the level rows behind a summary row, and
// the RAEE line of an article row; and the rows a group delivers.
#include "manualsel/scPreEvaManu.h"

#include "manualsel/TestiSelezione.h"

#include "company/ContestoAzienda.h"
#include "frame/ConfrontaValori.h"
#include "frame/MsgCom.h"
#include "run/SqlRun.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"

namespace {

// The Livello1 value that marks a level summary row.
const QString kRiepilogo = QStringLiteral("*liv");

// The condition on the user's rows of a quote.
QString DoveUtente(const ContestoAzienda& az, int16_t anno, int32_t numRif) {
    // Picks one user's rows of one quote, with each value passed through Lett.
    return QStringLiteral(" WHERE Utente = ") + Lett(UtenteRun(az), kTipoTesto) +
           QStringLiteral(" AND Anno = ") + Lett(anno, kTipoIntero) +
           QStringLiteral(" AND NumRif = ") + Lett(numRif, kTipoLungo);
}

// The body work row on which the recordset stands.
RigaCorpo LeggiRigaCorpo(GestRecordset& rs, const QString& k) {
    // The values follow RigaCorpo's field order, so this list must change with that struct.
    return {rs.LeggiCampo(k, u"Anno").intero16(),   rs.LeggiCampo(k, u"NumRif").intero(),
            rs.LeggiCampo(k, u"RigDet").intero16(), rs.LeggiCampo(k, u"RigLiv").intero(),
            rs.LeggiCampo(k, u"Livello1").testo(),  rs.LeggiCampo(k, u"Livello2").testo(),
            rs.ValoreCampo(k, u"QtaDaEva"),         rs.LeggiCampo(k, u"ASaldo").testo(),
            rs.ValoreCampo(k, u"RigLivRAEE")};
}

void MostraErroreLivelli() {
    MsgErrfrm(std::nullopt, std::nullopt, QString(),
              QStringLiteral("\nPassare alla visualizzazione livelli per controllare"));
}

}  // namespace

// The stored row is read back by its full key; when no row matches, nothing follows, and a read
// failure only shows a message.
void scPreEvaManu::CorpoAggiornato(int16_t piAnno, int32_t plNumRif, int32_t plRigLiv,
                                   const QString& psLivello1, const QString& psLivello2) {
    RigaCorpo riga;
    try {
        GestRecordset rs;
        const QString k =
            rs.ApriRs(Azienda().db, QString(),
                      QStringLiteral("SELECT * FROM PreVenEvaDett") +
                          DoveUtente(Azienda(), piAnno, plNumRif) +
                          QStringLiteral(" AND RigLiv = ") + Lett(plRigLiv, kTipoLungo) +
                          QStringLiteral(" AND Livello1 = ") + Lett(psLivello1, kTipoTesto) +
                          QStringLiteral(" AND Livello2 = ") + Lett(psLivello2, kTipoTesto),
                      false, kRsSoloLettura);
        if (rs.NessunRecord(k)) {
            return;
        }
        riga = LeggiRigaCorpo(rs, k);
    } catch (...) {
        msgCom(TestoErroreSelezione(QStringLiteral("AfterUpdate")));
        return;
    }
    // A summary row's choice is copied to its level rows only while the summary rows are the ones
    // shown.
    if (!obMostraLivelli) {
        AggLivDaDetRiep(riga);
    }
    AggQtaRAEE(riga);
}

void scPreEvaManu::AggLivDaDetRiep(const RigaCorpo& riga) {
    // Only summary rows are handled; level rows and rows without levels are ignored.
    if (!Uguale(riga.livello1, kRiepilogo)) {
        return;
    }
    try {
        // All or nothing: a summary row admits only 0 or its full open quantity.
        const bool zero =
            !riga.qtaDaEva.isVuotoONull() && ConfrontaValori(riga.qtaDaEva, Variant(0.0), -8) == 0;
        // Example: a level row with Qta 10 and QtaEvasa 4 gets 6; when QtaEvasa is Null it gets
        // 10; the update reaches every level row of the same RigDet but never the summary row.
        Azienda().db.EseguiSql(QStringLiteral("UPDATE PreVenEvaDett SET ") +
                               (zero ? QStringLiteral("QtaDaEva = 0")
                                     : QStringLiteral("QtaDaEva = Qta - COALESCE(QtaEvasa, 0)")) +
                               DoveUtente(Azienda(), riga.anno, riga.numRif) +
                               QStringLiteral(" AND RigDet = ") + Lett(riga.rigDet, kTipoIntero) +
                               QStringLiteral(" AND Livello1 <> ") + Lett(kRiepilogo, kTipoTesto));
    } catch (...) {
        MostraErroreLivelli();
    }
}

void scPreEvaManu::AggQtaRAEE(const RigaCorpo& riga) {
    try {
        // This is the RAEE line's RigLiv; zero or less means the row has none, and no grid is
        // rebuilt.
        const int32_t raee = UtilDbase::Funzione45(riga.rigLivRAEE);
        if (raee <= 0) {
            return;
        }
        Variant qta = riga.qtaDaEva;
        // A level row: the fee is due on every article of the row that goes, the user's
        // quantities of all its levels.
        if (!riga.livello1.trimmed().isEmpty() && !Uguale(riga.livello1, kRiepilogo)) {
            GestRecordset rs;
            const QString k = rs.ApriRs(
                Azienda().db, QString(),
                QStringLiteral("SELECT SUM(QtaDaEva) AS Totale FROM PreVenEvaDett") +
                    DoveUtente(Azienda(), riga.anno, riga.numRif) +
                    QStringLiteral(" AND RigLiv = ") + Lett(riga.rigLiv, kTipoLungo) +
                    QStringLiteral(" AND Livello1 <> ") + Lett(QStringLiteral(" "), kTipoTesto) +
                    QStringLiteral(" AND Livello1 <> ") + Lett(kRiepilogo, kTipoTesto),
                false, kRsSoloLettura);
            // The sum leaves out the blank and summary rows, so only real level rows count.
            qta = rs.ValoreCampo(k, u"Totale");
        }
        // The row's closing flag is copied unchanged to the RAEE line.
        Azienda().db.EseguiSql(QStringLiteral("UPDATE PreVenEvaDett SET QtaDaEva = ") +
                               Lett(qta, kTipoDoppio) + QStringLiteral(", ASaldo = ") +
                               Lett(riga.aSaldo, kTipoTesto) +
                               DoveUtente(Azienda(), riga.anno, riga.numRif) +
                               QStringLiteral(" AND RigLiv = ") + Lett(raee, kTipoLungo));
    } catch (...) {
        MostraErroreLivelli();
        return;
    }
    // Only the body grid is rebuilt, and only after the RAEE line was written.
    Avvisa(VistaPreEvaManu::Corpo);
}

// Nothing is caught here: a failed read reaches the caller, and the order matches the body grid's
// ORDER BY.
std::vector<RigaCorpo> scPreEvaManu::RigheDaEvadere() const {
    std::vector<RigaCorpo> righe;
    GestRecordset rs;
    const QString k =
        rs.ApriRs(Azienda().db, QString(),
                  QStringLiteral("SELECT * FROM PreVenEvaDett WHERE Utente = ") +
                      Lett(UtenteRun(Azienda()), kTipoTesto) + QStringLiteral(" AND Livello1 <> ") +
                      Lett(kRiepilogo, kTipoTesto) +
                      QStringLiteral(" ORDER BY Anno, NumRif, RigDet, Livello1, Livello2"),
                  false, kRsSoloLettura);
    for (; !rs.Eof(k); rs.MuoviSucc(k)) {
        righe.push_back(LeggiRigaCorpo(rs, k));
    }
    return righe;
}
