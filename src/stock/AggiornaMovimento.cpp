/*
 * Re-posts one warehouse movement from its staging tables. Before each stage the lambda stato
 * writes a code into the movement's lock, and any refusal ends the run. The movement's old rows
 * are then taken back or deleted. Staged rows that cannot be posted are counted, level rows are
 * posted before detail rows, and serial and traceability rows are copied across with CopiaTabApp.
 * CancTabApp empties only the staging tables whose copy succeeded, and unload values are
 * recomputed last. Problems pile up in one EsitoAggMov, and the hourglass object ends on every
 * exit path.
 */
#include "stock/AggiornaMovimento.h"

#include "company/BloccoRecord.h"
#include "company/ContestoAzienda.h"
#include "frame/FunVarie.h"
#include "frame/MostraErrore.h"
#include "frame/MsgCom.h"
#include "frame/Riquadri.h"
#include "frame/Transazioni.h"
#include "stock/CicloMovimenti.h"
#include "stock/ValoriScarico.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/IndicatoreAvanz.h"
#include "suite/values/Errore.h"

#include <QApplication>
#include <QRegularExpression>

namespace {

// Builds the shared " Where Anno = … AND NumReg = …" suffix; the leading space lets it follow a
// table name directly.
QString Dove(int16_t anno, int32_t numReg) {
    return QStringLiteral(" Where Anno = ") + UtilDbase::FormattaSql(anno) +
           QStringLiteral(" AND NumReg = ") + UtilDbase::FormattaSql(numReg);
}

// Table names reach the statements as they are: only plain names are accepted.
void ControllaNome(const QString& tabella) {
    // Table names are joined straight into the SQL text, so a name with a dot, a space or a
    // semicolon is refused, and so is an empty one; the Errore names CopiaTabApp even when
    // CancTabApp is the caller.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!nome.match(tabella).hasMatch()) {
        throw Errore(ErrDriver, QStringLiteral("Nome di tabella non valido: ") + tabella,
                     QStringLiteral("CopiaTabApp"));
    }
}

// The hourglass for the whole re-post, however it ends.
class ClessidraAttiva {
public:
    // The constructor turns the hourglass on and the destructor turns it off, so every return and
    // exception in AggiornaMovimento clears it; copying is deleted so it is never cleared twice.
    ClessidraAttiva() { Clessidra(true); }
    ~ClessidraAttiva() { Clessidra(false); }
    ClessidraAttiva(const ClessidraAttiva&) = delete;
    ClessidraAttiva& operator=(const ClessidraAttiva&) = delete;
};

// For anno 24 and numReg 17 this gives "Movimento 24/17", the prefix of every message in the
// result.
QString Movimento(int16_t anno, int32_t numReg) {
    return QStringLiteral("Movimento %1/%2").arg(anno).arg(numReg);
}

}  // namespace

int16_t CopiaTabApp(const ContestoAzienda& az, int16_t piAnno, int32_t plNumReg,
                    const QString& psTabApp, const QString& psTab) {
    GestRecordset recs;
    // Declared outside the try so the catch can roll back whatever transaction it holds.
    AmbitoTrans ambito;
    try {
        ControllaNome(psTabApp);
        ControllaNome(psTab);
        const QString dove = Dove(piAnno, plNumReg);
        const QString app = recs.ApriRs(
            az.db, {}, QStringLiteral("Select * from ") + psTabApp + dove, false, kRsModificabile);
        // With nothing staged it returns 0 before any transaction, so the movement's real rows
        // stay as they are and are not emptied.
        if (recs.NessunRecord(app)) {
            return 0;
        }
        // The real rows are replaced in one transaction: the copy stands whole or not at all.
        ambito = az.db.IniziaTrans();
        az.db.EseguiSql(QStringLiteral("Delete from ") + psTab + dove);
        const QString tab = recs.ApriRs(az.db, {}, QStringLiteral("Select * from ") + psTab + dove,
                                        false, kRsModificabile);
        // A failed copy is rolled back, which also restores the real rows deleted just above; the
        // caller gets 1.
        if (recs.CopiaTutto(app, tab, true, true, true) != 0) {
            AnnullaTransazione(ambito);
            return 1;
        }
        ConfermaTransazione(ambito);
        return 0;
    } catch (...) {
        // Any exception lands here, including a refused name before the transaction began.
        // Whatever ambito holds is rolled back, the error is shown and 1 is returned.
        ambito.AnnullaSilenzioso();
        MostraErrore(std::nullopt, std::nullopt, QString(), QString());
        return 1;
    }
}

void CancTabApp(const ContestoAzienda& az, int16_t piAnno, int32_t plNumReg,
                const QStringList& psTabApp) {
    for (const QString& tabella : psTabApp) {
        // The first name that lacks the suffix shows the message and stops. Tables earlier in the
        // list have already been emptied, and no transaction covers them.
        if (!tabella.endsWith(QStringLiteral("app"), Qt::CaseInsensitive)) {
            MsgBoxSistema(QStringLiteral("Nome File non valido"));
            return;
        }
        ControllaNome(tabella);
        // ControllaNome's Errore is not caught here and reaches the caller; each delete is a
        // statement of its own.
        az.db.EseguiSql(QStringLiteral("Delete from ") + tabella + Dove(piAnno, plNumReg));
    }
}

EsitoAggMov AggiornaMovimento(const ContestoAzienda& az, int16_t piAnno, int32_t plNumReg,
                              bool pbInElab, bool pbGiaAggiornato, const QString& psChiaveLock,
                              bool pbNonCancellare) {
    EsitoAggMov esito;
    ClessidraAttiva clessidra;
    IndicatoreAvanz& avanz = AvanzMovimenti();
    if (!pbInElab) {
        avanz.AssegnaForm(QApplication::activeWindow());
    }
    GestRecordset recs;
    QString tes;
    const QString movimento = Movimento(piAnno, plNumReg);

    // The stage the re-post has reached, for the other programs to see in the lock.
    const auto stato = [&](const char* s) {
        bool nuovo = false;
        QString chiave = psChiaveLock;
        QString utente, gestione = QStringLiteral("M"), varie, statoLetto;
        if (BloccaRecord(az, QString::fromLatin1(s), QStringLiteral("M"), piAnno, plNumReg, nuovo,
                         true, chiave, QStringLiteral("Il movimento"), utente, gestione, varie,
                         false, QString(), 0, 0, 0, statoLetto) == BloccoPreso) {
            return true;
        }
        QString descrizione;
        const int numero = UltimoErroreBlocco(&descrizione);
        esito.errore = numero != 0 ? numero : ErrDatiBloccati;
        esito.messaggi << movimento + QStringLiteral(": stato del blocco \"") +
                              QString::fromLatin1(s) + QStringLiteral("\" non scritto") +
                              (descrizione.isEmpty() ? QString()
                                                     : QStringLiteral(": ") + descrizione);
        return false;
    };
    // The table names come only from the literals below, so no name check is needed.
    const auto cancella = [&](const char* tabella) {
        az.db.EseguiSql(QStringLiteral("Delete from ") + QString::fromLatin1(tabella) +
                        QStringLiteral(" Where anno = ") + UtilDbase::FormattaSql(piAnno) +
                        QStringLiteral(" And numreg = ") + UtilDbase::FormattaSql(plNumReg));
    };

    // 1. The old rows.
    if (!pbNonCancellare) {
        // An already posted movement writes stage "2" and reverses its postings. Otherwise it
        // writes "B" and its detail and level rows are simply deleted.
        if (pbGiaAggiornato) {
            if (!stato("2")) {
                return esito;
            }
            QString livelli, dettagli;
            int32_t rc = DisaggiornaMovimenti(az, piAnno, plNumReg, recs, livelli,
                                              QStringLiteral("L"), pbInElab, tes, &esito);
            // A detail row goes only once its level rows are gone.
            if (rc == 0 && esito.righeFallite == 0) {
                // Details are reversed only when the level pass returned 0 and failed no rows, so
                // one failed level row leaves the detail rows posted as well.
                rc = DisaggiornaMovimenti(az, piAnno, plNumReg, recs, dettagli, QStringLiteral("D"),
                                          pbInElab, tes, &esito);
            }
            recs.ChiudiRs(livelli);
            recs.ChiudiRs(dettagli);
            // For example, rc 0 with righeFallite 2 gives ErrDatiBloccati. The return comes before
            // the serial rows are deleted and before stage "3", so nothing new is posted.
            if (rc != 0 || esito.righeFallite != 0) {
                // Rows still posted would meet the staged rows of the same key: nothing is
                // posted until they are taken back.
                esito.errore = rc != 0 ? rc : ErrDatiBloccati;
                esito.messaggi << movimento + QStringLiteral(
                                                  ": righe precedenti non disaggiornate, le "
                                                  "righe in attesa non sono state aggiornate");
                return esito;
            }
        } else {
            if (!stato("B")) {
                return esito;
            }
            cancella("MovMagDett");
            cancella("MovMagLiv");
        }
        // Serial and traceability rows are cleared in both branches, and only after the old
        // postings are gone.
        cancella("MovMagMatr");
        cancella("MovMagRintraccia");
    }

    // 2. The staged rows.
    if (!stato("3")) {
        return esito;
    }
    // Rows the posting cannot select stay staged: counted now, before their companions move.
    {
        const QString dove = QStringLiteral(" Where a.Anno = ") + UtilDbase::FormattaSql(piAnno) +
                             QStringLiteral(" AND a.NumReg = ") + UtilDbase::FormattaSql(plNumReg);
        // The left join with "r.Articolo Is Null" picks staged detail rows whose article is not in
        // Articoli. Each one adds 1 to righeInSospeso together with a message.
        const QString senzaArticolo =
            recs.ApriRs(az.db, {},
                        QStringLiteral("Select a.RigLiv, a.Articolo from MovMagDettApp a Left Join "
                                       "Articoli r ON a.Articolo = r.Articolo") +
                            dove + QStringLiteral(" AND r.Articolo Is Null"),
                        false, kRsSoloLettura);
        for (; !recs.Eof(senzaArticolo); recs.MuoviSucc(senzaArticolo)) {
            ++esito.righeInSospeso;
            esito.messaggi << movimento + QStringLiteral(", riga ") +
                                  recs.ValoreCampo(senzaArticolo, u"RigLiv").testo() +
                                  QStringLiteral(": articolo ") +
                                  recs.ValoreCampo(senzaArticolo, u"Articolo").testo() +
                                  QStringLiteral(" inesistente, la riga resta in attesa");
        }
        recs.ChiudiRs(senzaArticolo);
        // Level rows with no staged detail row carrying an existing article are also counted. A
        // level row whose only detail row has a missing article therefore counts twice, once above
        // and once here, so righeInSospeso grows by 2.
        const QString livelliSoli = recs.ApriRs(
            az.db, {},
            QStringLiteral("Select a.RigLiv, a.Livello1, a.Livello2 from MovMagLivApp a") + dove +
                QStringLiteral(" AND Not Exists (Select d.RigLiv from MovMagDettApp d Inner Join "
                               "Articoli r ON d.Articolo = r.Articolo Where d.Anno = a.Anno AND "
                               "d.NumReg = a.NumReg AND d.RigLiv = a.RigLiv)"),
            false, kRsSoloLettura);
        for (; !recs.Eof(livelliSoli); recs.MuoviSucc(livelliSoli)) {
            ++esito.righeInSospeso;
            esito.messaggi << movimento + QStringLiteral(", riga ") +
                                  recs.ValoreCampo(livelliSoli, u"RigLiv").testo() +
                                  QStringLiteral(" (") +
                                  recs.LeggiCampo(livelliSoli, u"Livello1").testo() + u' ' +
                                  recs.LeggiCampo(livelliSoli, u"Livello2").testo() +
                                  QStringLiteral(
                                      "): riga dei livelli senza la sua riga di "
                                      "dettaglio o il suo articolo, resta in attesa");
        }
        recs.ChiudiRs(livelliSoli);
    }
    // Level rows are posted before detail rows. The first nonzero rc returns with errore set to
    // it, and the serial copies and unload values are then skipped.
    for (const char* tipo : {"L", "D"}) {
        const int32_t rc = AggiornaMovimenti(az, piAnno, plNumReg, recs, QString::fromLatin1(tipo),
                                             pbInElab, tes, &esito);
        if (rc != 0) {
            esito.errore = rc;
            esito.messaggi << movimento + QStringLiteral(": aggiornamento interrotto (errore ") +
                                  QString::number(rc) + u')';
            return esito;
        }
    }

    // 3. Serial and traceability rows: a staging table is emptied only once its copy stands.
    QStringList copiate;
    // Each pair is copied on its own, so a failed serial copy does not stop the traceability copy.
    for (const auto& [app, tab] : {std::pair{"MovMagMatrApp", "MovMagMatr"},
                                   std::pair{"MovMagRintracciaApp", "MovMagRintraccia"}}) {
        if (CopiaTabApp(az, piAnno, plNumReg, QString::fromLatin1(app), QString::fromLatin1(tab)) ==
            0) {
            // Only tables whose copy succeeded are listed for emptying. Their names end in "App",
            // which passes CancTabApp's case-insensitive suffix check.
            copiate << QString::fromLatin1(app);
        } else {
            // A failed copy leaves its staged rows in place for recovery and adds 1 to
            // tabelleNonCopiate.
            ++esito.tabelleNonCopiate;
            esito.messaggi << movimento + QStringLiteral(": righe di ") + QString::fromLatin1(app) +
                                  QStringLiteral(" non copiate in ") + QString::fromLatin1(tab) +
                                  QStringLiteral(", restano in attesa");
        }
    }
    CancTabApp(az, piAnno, plNumReg, copiate);

    // 4. Unload values of the level-managed articles, on the rows just posted.
    AggValoriScarico(az, avanz, piAnno, plNumReg);
    return esito;
}
