// The per-quote pipeline: the steps that convert one quote, each quote of a normal or
// close-only run in one transaction of its own.
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"

#include "company/BloccoRecord.h"
#include "company/ContestoAzienda.h"
#include "frame/MsgCom.h"
#include "frame/StatoFrame.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

#include <utility>

void scEvaPrev::ElaboraPreventivo(bool& pbEsci) {
    GestRecordset& recs = Recs();
    // The retail-receipt road posts its movements in transactions of its own.
    const bool inTransazione = !obEvACorrisp;
    const int16_t anno = recs.LeggiCampo(msKeyPre, u"PreVenTest.Anno").intero16();
    const int32_t numRif = recs.LeggiCampo(msKeyPre, u"PreVenTest.NumRif").intero();
    const int posizione = recs.Posizione(msKeyPre);
    const StatoEvaPrev salvato = StatoSenzaLock();
    const QString erroriSalvati = osErrori;
    const int16_t numErroriSalvati = oiNumErrori;

    for (;;) {
        msDomandaRiprova.clear();
        mcAvvisi.clear();
        bool esciPreventivo = false;
        bool intatto = false;
        bool connessionePersa = false;
        AmbitoTrans ambito;
        try {
            if (inTransazione) {
                ambito = Azienda().db.IniziaTrans();
            }
            intatto = PassiPreventivo(esciPreventivo);
            if (inTransazione) {
                if (esciPreventivo || !msDomandaRiprova.isEmpty()) {
                    ambito.Annulla();
                } else {
                    ambito.Conferma();
                }
            }
        } catch (...) {
            const ErroreCorrente errore = ErroreCorrente::Leggi();
            ambito.AnnullaSilenzioso();
            AggiungiErrore(errore.numero, errore.descrizione);
            esciPreventivo = true;
            connessionePersa = ConnessionePersa(errore.numero);
        }

        if (connessionePersa && inTransazione) {
            // Nothing more can be done on the database: the run stops as after any abort. The
            // server rolled the quote back; its lock row stays, with those of the quotes after
            // it, for the recovery.
            DopoAnnullo(salvato);
            if (const auto it = mcLockPre.find({anno, numRif}); it != mcLockPre.end()) {
                RsLock().ChiudiRs(it->second);
                mcLockPre.erase(it);
            }
            pbEsci = true;
            return;
        }
        if (!msDomandaRiprova.isEmpty()) {
            // Asked only now that nothing of the quote is pending; "Riprova" starts the quote
            // again from where it started, log and counters included.
            const QString domanda = msDomandaRiprova;
            DopoAnnullo(salvato);
            osErrori = erroriSalvati;
            oiNumErrori = numErroriSalvati;
            if (msgCom(domanda, QStringLiteral("Riprova"), QStringLiteral("Esci")) == 2) {
                pbEsci = true;
                return;
            }
            if (SuPreventivo(anno, numRif, posizione)) {
                continue;
            }
            // Converted elsewhere while the user was asked.
            AggiungiErrore(0, QStringLiteral("Prev. n.rif %1 anno %2 non più tra quelli da evadere")
                                  .arg(numRif)
                                  .arg(anno));
            esciPreventivo = true;
        }
        if (esciPreventivo) {
            if (!inTransazione) {
                // Nothing of a retail receipt can be taken back: the run stops here. What could
                // not be posted stays staged under the movement's lock, for the recovery. The
                // quote's own lock row went in PostEvasioneDett whenever the retail step ran,
                // whatever its outcome; a quote stopped after something of it was written but
                // before that step (the purchase step, an error escaping the steps) keeps the
                // row, which the end of the run leaves. One stopped before anything of it was
                // written is free again: the next run takes it as any other.
                if (const auto it = mcLockPre.find({anno, numRif}); it != mcLockPre.end()) {
                    QString chiave = it->second;
                    mcLockPre.erase(it);
                    if (intatto) {
                        SbloccaRecord(&chiave, true);
                    } else {
                        RsLock().ChiudiRs(chiave);
                    }
                }
                pbEsci = true;
                return;
            }
            // The quote is as it was before the run: its lock goes too, and the run goes on.
            DopoAnnullo(salvato);
            if (const auto it = mcLockPre.find({anno, numRif}); it != mcLockPre.end()) {
                QString chiave = it->second;
                mcLockPre.erase(it);
                SbloccaRecord(&chiave, true);
            }
            return;
        }
        DopoConferma();
        // Its lock row went with the commit: only now is the lock released.
        if (const auto it = mcLockPre.find({anno, numRif}); it != mcLockPre.end()) {
            QString chiave = it->second;
            mcLockPre.erase(it);
            SbloccaRecord(&chiave, true);
        }
        MostraAvvisi();
        return;
    }
}

bool scEvaPrev::PassiPreventivo(bool& pbEsci) {
    const auto ferma = [&] { return pbEsci || !msDomandaRiprova.isEmpty(); };
    LeggiValTestOrd(pbEsci);
    if (ferma()) {
        return false;
    }
    const bool normale = !obSoloASaldo && !obEvACorrisp;
    if (normale) {
        EvadoPreTest(pbEsci);
        if (ferma()) {
            return false;
        }
    }
    int16_t righeCreate = 0;
    const bool ripri = false;
    if (obEvACorrisp) {
        // No quote transaction takes back what the steps below write: a row the conversion
        // cannot read stops the quote before any of them.
        ControllaQuantitaCorrisp(pbEsci, ripri);
        if (ferma()) {
            return true;
        }
        CreaAcq(pbEsci, ripri);
        if (ferma()) {
            return false;
        }
        EvadeDettCorrisp(pbEsci, ripri);
    } else if (obSoloASaldo) {
        EvadeDettSoloASaldo(pbEsci);
    } else {
        CreaAcq(pbEsci, ripri);
        if (ferma()) {
            return false;
        }
        EvadoPreDett(pbEsci, righeCreate, ripri);
        if (ferma()) {
            return false;
        }
        // A document the quote created and gave no row does not stay behind.
        if (mgServizi.testata && mgServizi.testata->DopoDettagli(*this, righeCreate, pbEsci)) {
            msKeyTesDoc.clear();
            msKeyLockDoc.clear();
        }
        if (ferma()) {
            return false;
        }
    }
    PostEvasioneDett(righeCreate, pbEsci);
    if (obEvACorrisp) {
        RsLock().ChiudiRs(msKeyLockDoc);
        msKeyLockDoc.clear();
    }
    // A target document's lock stays open with the run (DopoConferma) for the closing.
    return false;
}

StatoEvaPrev scEvaPrev::StatoSenzaLock() {
    // The locks the run holds are not part of it: they change only as the locks themselves
    // do (and may be many, one for each quote of the run).
    auto lockPre = std::move(mcLockPre);
    auto lockDoc = std::move(mcLockDoc);
    StatoEvaPrev copia = *this;
    mcLockPre = std::move(lockPre);
    mcLockDoc = std::move(lockDoc);
    return copia;
}

void scEvaPrev::DopoAnnullo(const StatoEvaPrev& salvato) {
    Recs().ChiudiRs(msKeyTesDoc);
    // A document lock taken inside the quote went with the rollback; one the run held before
    // it stays open for the closing.
    bool tenuto = false;
    for (const auto& [doc, chiave] : mcLockDoc) {
        tenuto = tenuto || chiave == msKeyLockDoc;
    }
    if (!tenuto) {
        RsLock().ChiudiRs(msKeyLockDoc);
    }
    // The locks are as the quote left them: a quote lock found lost stays forgotten. A
    // re-opened movement lock is an existing row the rollback did not touch: its recordset
    // stays open, so its key must not go back to an older one.
    auto lockPre = std::move(mcLockPre);
    auto lockDoc = std::move(mcLockDoc);
    QString lockMov = std::move(msKeyLockMov);
    const int32_t numRegMov = mlNumRegMov;
    static_cast<StatoEvaPrev&>(*this) = salvato;
    mcLockPre = std::move(lockPre);
    mcLockDoc = std::move(lockDoc);
    msKeyLockMov = std::move(lockMov);
    mlNumRegMov = numRegMov;
}

void scEvaPrev::DopoConferma() {
    if (msKeyLockDoc.isEmpty()) {
        return;
    }
    GestRecordset& lock = RsLock();
    if (lock.Aperto(msKeyLockDoc) && !lock.NessunRecord(msKeyLockDoc)) {
        TieniLockDoc(lock.LeggiCampo(msKeyLockDoc, u"Tipo").testo(),
                     lock.LeggiCampo(msKeyLockDoc, u"Anno").intero16(),
                     lock.LeggiCampo(msKeyLockDoc, u"NumReg").intero(), msKeyLockDoc);
    }
    // The next quote's header takes or finds its own.
    msKeyLockDoc.clear();
}

bool scEvaPrev::SuPreventivo(int16_t anno, int32_t numRif, int posizione) {
    GestRecordset& recs = Recs();
    const auto su = [&] {
        return !recs.Eof(msKeyPre) &&
               recs.LeggiCampo(msKeyPre, u"PreVenTest.Anno").intero() == anno &&
               recs.LeggiCampo(msKeyPre, u"PreVenTest.NumRif").intero() == numRif;
    };
    recs.MuoviA(msKeyPre, posizione);
    if (su()) {
        return true;
    }
    // After a rollback the selection was read again and may hold fewer rows.
    recs.CercaPrimo(msKeyPre, QStringLiteral("PreVenTest.Anno = ") + Lett(anno, kTipoIntero) +
                                  QStringLiteral(" AND PreVenTest.NumRif = ") +
                                  Lett(numRif, kTipoLungo));
    return !recs.NonTrovato(msKeyPre) && su();
}

void scEvaPrev::LeggiValTestOrd(bool& pbEsci) {
    GestRecordset& recs = Recs();
    msRagOrd = recs.LeggiCampo(msKeyPre, u"PreVenTest.RagOrd").testo();
    if (msRagOrd.isEmpty()) {
        msRagOrd = QStringLiteral("N");
    }
    msPrevAperto = recs.LeggiCampo(msKeyPre, u"PreVenTest.PrevAperto").testo();
    if (!Uguale(msPrevAperto, "S")) {
        msPrevAperto = QStringLiteral("N");
    }
    const int16_t anno = recs.LeggiCampo(msKeyPre, u"PreVenTest.Anno").intero16();
    const int32_t numRif = recs.LeggiCampo(msKeyPre, u"PreVenTest.NumRif").intero();
    QString utente, messaggio;
    int32_t numero = 0;
    if (RiapriLockPre(anno, numRif, utente, numero, messaggio) == BloccoPreso) {
        return;
    }
    // Held by someone else, or not to be had: the quote is left to its holder.
    AggiungiErrore(numero, QStringLiteral("Errore nella riapertura del recordset di") +
                               QStringLiteral(" lock, Doc. n.rif %1 anno %2 in uso da %3 : %4")
                                   .arg(numRif)
                                   .arg(anno)
                                   .arg(utente, messaggio));
    pbEsci = true;
}

void scEvaPrev::CreaAcq(bool& pbEsci, bool pbRipri) {
    (void)pbRipri;
    if (oiCreAcq == 0) {
        return;
    }
    msPasso = QStringLiteral("Inizio a segnare le righe di cui devo creare gli acquisti");
    if (!UtilDbase::Vuoto(msKeyLockDoc)) {
        bool nuovo = false;
        QString utente, gestione, varie, statoLetto;
        // No message of its own: the quote's transaction is open.
        BloccaRecord(Azienda(), QStringLiteral("N"), msTipoLock, oiAnno, 0, nuovo, false,
                     msKeyLockDoc, QString(), utente, gestione, varie, false, QString(), 0, 0, 0,
                     statoLetto);
    }
    const BaseDati& db = Azienda().db;
    db.EseguiSql(PrepSqlDett(SqlDett::SegnaRigheAcquisto, false));
    if (msGesTaglie == u"S") {
        db.EseguiSql(PrepSqlDett(SqlDett::SegnaLivelliAcquisto, false));
    }
    if (!mgServizi.creaAcq) {
        throw Errore(ErrMembroMancante,
                     QStringLiteral("Operazione non disponibile: scCreaAcq.LanciaCreaz"),
                     QStringLiteral("scEvaPrev"));
    }
    GestRecordset& recs = Recs();
    std::unique_ptr<CreatoreAcquisti> acq = mgServizi.creaAcq();
    acq->osLocTesPre = msKeyLockPre;
    acq->oiAnnoPrev = recs.LeggiCampo(msKeyPre, u"PreVenTest.Anno").intero16();
    acq->olNumRifPrev = recs.LeggiCampo(msKeyPre, u"PreVenTest.NumRif").intero();
    acq->obEvasManule = obEvasManule;
    acq->obSuDispon = obSuDispon;
    acq->oiCreAcq = oiCreAcq;
    acq->obRipri = false;
    acq->obCorrisp = obEvACorrisp;
    acq->calcPiede = mgServizi.calcPiede;
    acq->az = &Azienda();
    acq->LanciaCreaz();
    pbEsci = acq->obEsci;
    AccodaRegistro(acq->oiNumErrori, acq->osErrori);
    mcAvvisi << acq->osAvvisi;
    if (!obEvACorrisp && !acq->osDomandaRiprova.isEmpty()) {
        // An order in use: asked once the quote has rolled back, "Riprova" converts it again.
        msDomandaRiprova = acq->osDomandaRiprova;
        pbEsci = true;
    }
    if (obEvACorrisp) {
        // No quote transaction on the retail road: nothing waits on the user here.
        MostraAvvisi();
    }
}

void scEvaPrev::MostraAvvisi() {
    const QStringList avvisi = std::exchange(mcAvvisi, {});
    for (const QString& avviso : avvisi) {
        msgCom(avviso);
    }
}

void scEvaPrev::PostEvasioneDett(int16_t piRigheCreate, bool& pbEsci) {
    GestRecordset& recs = Recs();
    msPasso = QStringLiteral("Dopo Evasione dettagli");
    if (piRigheCreate >= 1 && !obEvACorrisp) {
        EvadeSpese(pbEsci);
        msPasso = QStringLiteral("Dopo Evasione Spese");
    }
    // The retail step takes precedence over close-only and sets the quote's state itself,
    // once its movement is posted whole: a failed movement must not close the quote here.
    const bool chiusoSoloASaldo = obSoloASaldo && !obEvACorrisp;
    if (msPrevAperto == u"N" && (piRigheCreate >= 1 || chiusoSoloASaldo)) {
        QString stato = QStringLiteral("E");
        if (obEvasManule) {
            const Variant anno = recs.LeggiCampo(msKeyPre, u"PreVenTest.Anno");
            const Variant numRif = recs.LeggiCampo(msKeyPre, u"PreVenTest.NumRif");
            const QString k = recs.ApriRs(
                Azienda().db, QString(),
                QStringLiteral("Select PreVenDett.* from PreVenDett Where PreVenDett.Anno = ") +
                    Lett(anno, kTipoIntero) + QStringLiteral(" AND PreVenDett.NumRif = ") +
                    Lett(numRif, kTipoLungo) + QStringLiteral(" AND (PreVenDett.TipoRiga= ") +
                    Lett(QStringLiteral("A"), kTipoTesto) +
                    QStringLiteral(" OR PreVenDett.TipoRiga= ") +
                    Lett(QStringLiteral("M"), kTipoTesto) + QStringLiteral(")") +
                    QStringLiteral(" AND (PreVenDett.StatoRiga<>") +
                    Lett(QStringLiteral("E"), kTipoTesto) +
                    QStringLiteral(" OR PreVenDett.StatoRiga is NULL)"),
                false, kRsSoloLettura);
            if (!recs.NessunRecord(k)) {
                stato = QStringLiteral("P");
            }
            recs.ChiudiRs(k);
        }
        recs.Modifica(msKeyPre);
        recs.ScriviCampo(msKeyPre, u"PreVenTest.Stato", stato);
        recs.Aggiorna(msKeyPre);
    }
    // The row goes with the quote's transaction; the lock stays the run's (mcLockPre) until
    // the commit succeeded, so that a rollback leaves it to release. On the retail road there
    // is no such transaction: the row goes now, whether the movement was posted whole or not.
    EliminaRigaLock(msKeyLockPre);
    msKeyLockPre.clear();
    recs.ChiudiRs(msKeyTesDoc);
    msKeyTesDoc.clear();
}

void scEvaPrev::RileggiDocEOrd(int16_t piAnnoOrd, int32_t plNumRifOrd, int16_t piAnnoDoc,
                               int32_t plNumRifDoc, QString& psErrori, const QString& psUtente,
                               int16_t piAnnoRegMov, int32_t plNumRegMov) {
    const ContestoAzienda& az = Azienda();
    GestRecordset& recs = Recs();
    psErrori.clear();
    msKeyPre = recs.ApriRs(az.db, msKeyPre, PrepSqlSelPre(false, piAnnoOrd, plNumRifOrd), false,
                           kRsModificabile);
    if (recs.NessunRecord(msKeyPre)) {
        psErrori =
            QStringLiteral("Manca la testata dell'ordine n.%1/%2").arg(piAnnoOrd).arg(plNumRifOrd);
    } else if (piAnnoDoc > 0) {
        const QString& t = msTabTesta;
        msKeyTesDoc = recs.ApriRs(az.db, msKeyTesDoc,
                                  QStringLiteral("select * from ") + t + QStringLiteral(" Where ") +
                                      t + QStringLiteral(".Anno = ") +
                                      Lett(piAnnoDoc, kTipoIntero) + QStringLiteral(" and ") + t +
                                      QStringLiteral(".NumRif = ") + Lett(plNumRifDoc, kTipoLungo),
                                  false, kRsModificabile);
        if (recs.NessunRecord(msKeyTesDoc)) {
            psErrori = QStringLiteral("Manca la testata del documento n.%1/%2")
                           .arg(piAnnoDoc)
                           .arg(plNumRifDoc);
        }
        bool nuovo = true;
        QString utente, gestione = QStringLiteral("5"), varie, statoLetto;
        BloccaRecord(az, QString(), msTipoLock, piAnnoDoc, plNumRifDoc, nuovo, false, msKeyLockDoc,
                     QStringLiteral("Il doc."), utente, gestione, varie, true, QString(), 0, 0, 0,
                     statoLetto);
    }
    // The conversion program's own in-progress rows, under its fixed program keys.
    msKeyDocDaElab =
        recs.ApriRs(az.db, msKeyDocDaElab,
                    QStringLiteral("Select * from DocDaElab Where Utente = ") +
                        Lett(psUtente, kTipoTesto) + QStringLiteral(" AND Programma = ") +
                        Lett(QStringLiteral("EvaPre") + QStringLiteral("EvPr"), kTipoTesto) +
                        QStringLiteral(" AND Anno = ") + Lett(piAnnoOrd, kTipoIntero),
                    false, kRsModificabile);
    if (obEvACorrisp) {
        bool nuovo = true;
        QString utente, gestione = QStringLiteral("3"), varie, statoLetto;
        BloccaRecord(az, QString(), QStringLiteral("M"), piAnnoRegMov, plNumRegMov, nuovo, false,
                     msKeyLockMov, QStringLiteral("Movimenti di magazzino"), utente, gestione,
                     varie, true, QString(), 0, 0, 0, statoLetto);
        mlNumRegMov = plNumRegMov;
    }
}
