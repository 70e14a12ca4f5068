// The detail phase of a normal run: the frame that marks, opens and walks the quote's rows, and
// the operations of the other roads that have not come yet.
#include "details/DettagliEvasione.h"

#include "company/ContestoAzienda.h"
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/values/CodiciTipo.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

#include <unordered_map>

namespace {

const QString kPassoDett = QStringLiteral("Evasione dettagli");

}  // namespace

bool DettagliEvasione::LetCtrFatDocOrdErr(scEvaPrev& e, QString& psErrore) {
    return mCorrisp.LetCtrFatDocOrdErr(e, psErrore);
}

void DettagliEvasione::ControllaQuantitaCorrisp(scEvaPrev& e, bool& pbEsci, bool pbRipri) {
    mCorrisp.ControllaQuantitaCorrisp(e, pbEsci, pbRipri);
}

QString DettagliEvasione::EvadeDettCorrisp(scEvaPrev& e, bool& pbEsci, bool pbRipri) {
    return mCorrisp.EvadeDettCorrisp(
        e, pbEsci, pbRipri,
        [&](const QString& psRPreDetAgg, const QString& psRPreDet, Currency puTot) {
            ControllaDettaglioEvaso(e, psRPreDetAgg, psRPreDet, puTot);
        });
}

void DettagliEvasione::EvadoPreDett(scEvaPrev& e, bool& pbEsci, int16_t& piRigheCreate,
                                    bool pbRipri) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    const BaseDati& db = Azienda(e).db;
    const bool livelli = Uguale(s.msGesTaglie, "S");
    try {
        // 1. What the whole call needs.
        Passo(e, kPassoDett);
        ValoriDett v;
        v.preXmlGen = Azienda(e)
                          .LeggiPersonal(QStringLiteral("EvasionePrev"),
                                         QStringLiteral("PreXmlGen"), QStringLiteral("SSN"))
                          .testo();
        piRigheCreate = 0;
        v.lNumRifDoc = recs.LeggiCampo(s.msKeyTesDoc, u"NumRif").intero();

        // 2. The rows of the selection, and their level rows, marked as taken by this run.
        db.EseguiSql(e.PrepSqlDett(SqlDett::SegnaRighe, false));
        if (livelli) {
            db.EseguiSql(e.PrepSqlDett(SqlDett::SegnaLivelli, false));
        }

        // 3. The rows; none: nothing to write.
        msKeyDett = recs.ApriRs(db, msKeyDett, e.PrepSqlDett(SqlDett::Righe, pbRipri), false,
                                kRsModificabile);
        if (recs.NessunRecord(msKeyDett)) {
            return;
        }

        // 4. The target recordsets, only ever added to.
        Passo(e, kPassoDett + QStringLiteral(": preparazione dei recordset del documento"));
        v.numDec = recs.LeggiCampo(s.msKeyPre, u"Monete.NumDec").intero16();
        v.numDecGest = recs.LeggiCampo(s.msKeyPre, u"Monete.NumDecGest").intero16();
        msKeyDocDett = recs.ApriRs(
            db, msKeyDocDett,
            QStringLiteral("Select * from ") + s.msTabDett + QStringLiteral(" Where 0=1"), false,
            kRsModificabile);
        if (livelli) {
            msKeyDocLiv = recs.ApriRs(
                db, msKeyDocLiv,
                QStringLiteral("Select * from ") + s.msTabLiv + QStringLiteral(" Where 0=1"), false,
                kRsModificabile);
        }
        recs.MuoviPrimo(msKeyDett);

        // 5. The descriptive reference rows.
        Passo(e, kPassoDett + QStringLiteral(": Creazione riga descrittiva"));
        ScriviRigheRiferimento(e, v, piRigheCreate);

        // 6. Row by row. The quote's rows on their own table, for the updates that record each
        // row's delivery, read once: marked above inside this transaction, they are the latest
        // (Modifica reads a row again when anything may have changed it since).
        Passo(e, kPassoDett + QStringLiteral(": lettura delle righe del preventivo"));
        msKeyRilDett = recs.ApriRs(
            db, msKeyRilDett,
            QStringLiteral("SELECT PreVenDett.* FROM PreVenDett WHERE PreVenDett.Anno = ") +
                Lett(recs.LeggiCampo(s.msKeyPre, u"PreVenTest.Anno"), kTipoIntero) +
                QStringLiteral(" AND PreVenDett.NumRif = ") +
                Lett(recs.LeggiCampo(s.msKeyPre, u"PreVenTest.NumRif"), kTipoLungo),
            false, kRsModificabile);
        std::unordered_map<int32_t, int> posizioni;  // row number to its place
        for (int i = 0; !recs.Eof(msKeyRilDett); recs.MuoviSucc(msKeyRilDett), ++i) {
            posizioni.emplace(recs.LeggiCampo(msKeyRilDett, u"RigLiv").intero(), i);
        }
        while (!recs.Eof(msKeyDett) && !pbEsci) {
            // Every record has its quote row: a ticked row whose quote row is gone never gets
            // here (the selection's WHERE on PreVenDett's own columns drops it), so it is not
            // converted and its work row goes with the selection. Should a row go between the
            // two reads all the same, none is current and its updates fail as a re-read that
            // found nothing does.
            const Variant rigLiv = recs.ValoreCampo(msKeyDett, u"PreVenDett.RigLiv");
            const auto trovata =
                rigLiv.isNull() ? posizioni.end() : posizioni.find(rigLiv.intero());
            recs.MuoviA(msKeyRilDett, trovata == posizioni.end() ? recs.NumRecord(msKeyRilDett)
                                                                 : trovata->second);
            // The row's quantities must be there, as on the retail road; a level's are checked
            // as the level step reads them.
            if (trovata != posizioni.end()) {
                ControllaQuantitaRecord(recs, msKeyDett, e.obEvasManule, false);
            }
            const QString tipoRiga = recs.LeggiCampo(msKeyDett, u"PreVenDett.TipoRiga").testo();
            const QuantitaRiga q =
                CalcolaQuantitaRiga(e.obEvasManule, recs.LeggiCampo(msKeyDett, u"PreVenDett.Qta"),
                                    recs.LeggiCampo(msKeyDett, u"PreVenDett.QtaEvasa"),
                                    recs.LeggiCampo(msKeyDett, u"PreVenEvaDett.QtaDaEva"),
                                    recs.LeggiCampo(msKeyDett, u"PreVenEvaDett.ASaldo"), tipoRiga);
            v.uQtaRiga = q.uQtaRiga;
            v.uQtaEvadere = q.uQtaEvadere;
            v.uQtaEntroResiduo = q.uQtaEntroResiduo;
            v.scontoSegnalato = false;
            // A row with levels is judged by its first level's choice alone; it still gets its
            // row when another of its levels delivers something.
            const bool conLivelli =
                livelli && !recs.LeggiCampo(msKeyDett, u"PreVenLiv.Livello1").testo().isEmpty();
            const bool crea = q.crea || (conLivelli && e.obEvasManule && LivelliConConsegna(e));
            if (crea) {
                CreaRigaDett(e, v, piRigheCreate);
            }
            if (RegistraRigaPreventivo(e, v, crea)) {
                EvadeLivelliRiga(e, v, crea);
            }
            recs.MuoviSucc(msKeyDett);
        }
    } catch (...) {
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        AggiungiErrore(e, errore.numero, errore.descrizione);
        pbEsci = true;
    }

    // 7. Closing; a recordset that is not open is no error here.
    Passo(e, kPassoDett + QStringLiteral(": Chiusura recordset"));
    for (const QString* chiave : {&msKeyDett, &msKeyDocDett, &msKeyDocLiv, &msKeyRilDett}) {
        try {
            recs.ChiudiRs(*chiave);
        } catch (...) {
        }
    }
}

void DettagliEvasione::CreaRigaDett(scEvaPrev& e, ValoriDett& v, int16_t& piRigheCreate) {
    Passo(e, kPassoDett + QStringLiteral(": Creazione dettagli documento: Creazione dettaglio"));
    NumeraRighe(e, v);
    NuovaRigaDett(e, v, piRigheCreate);
    ScriviArticoloRiga(e, v);
    ScriviValoriRiga(e, v);
    CollegaRaee(e, v);
    CompletaRigaDett(e, v);
}

void DettagliEvasione::NuovaRigaDett(scEvaPrev& e, ValoriDett& v, int16_t& piRigheCreate) {
    GestRecordset& recs = Recs(e);
    if (v.lRigDet == INT32_MAX || v.lRigLiv == INT32_MAX || piRigheCreate == INT16_MAX) {
        SollevaErrore(ErrOverflow, QStringLiteral("EvadoPreDett"));
    }
    ++v.lRigDet;
    ++v.lRigLiv;
    ++piRigheCreate;
    recs.Aggiungi(msKeyDocDett);
    recs.ScriviCampo(msKeyDocDett, u"Anno", e.oiAnno);
    recs.ScriviCampo(msKeyDocDett, u"NumRif", v.lNumRifDoc);
    recs.ScriviCampo(msKeyDocDett, u"RigDet", v.lRigDet);
    recs.ScriviCampo(msKeyDocDett, u"RigLiv", v.lRigLiv);
}
