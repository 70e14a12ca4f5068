// The manual selection: the quote list, its groups of compatible quotes and the clearing of
// the user's work tables.
#include "manualsel/scPreEvaManu.h"

#include "manualsel/TestiSelezione.h"

#include "company/AiutoUtilPrg.h"
#include "company/BloccoRecord.h"
#include "company/ContestoAzienda.h"
#include "frame/MsgCom.h"
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/host/MenuClient.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Dravek.h"
#include "suite/values/Numeri.h"

#include <vector>

// The recordset manager is created and owned here, while the view is only pointed to and may be
// null: every use of ogVista checks it first.
scPreEvaManu::scPreEvaManu(std::shared_ptr<scEvaPrev> evaPre, VistaPreEvaManu* vista)
    : ogEvaPre(std::move(evaPre)), ogVista(vista), mgRs(std::make_unique<GestRecordset>()) {}

scPreEvaManu::~scPreEvaManu() = default;

// Every database step of the selection goes through this, so ogEvaPre must be set before any other
// call.
const ContestoAzienda& scPreEvaManu::Azienda() const {
    return ogEvaPre->Azienda();
}

// With no view the notice is dropped, though the work tables have already changed.
void scPreEvaManu::Avvisa(int piGriglie) {
    if (ogVista) {
        ogVista->RicostruisciGriglie(piGriglie);
    }
}

// Any exception in reading the setting, opening the list or moving to its first quote ends in one
// generic message, and the form stays open.
void scPreEvaManu::EvasioneManuale() {
    try {
        msPartitaEnse =
            Azienda()
                .LeggiPersonal(QStringLiteral("Ddt"), QStringLiteral("PartitaEnse"), QString())
                .testo();
        // Compatible quotes must follow each other: the list is ordered on the grouping
        // fields.
        msKeyPrev = mgRs->ApriRs(Azienda().db, msKeyPrev,
                                 ogEvaPre->PrepSqlSelPre(false, 0, 0) + ogEvaPre->PrepSqlOrder(),
                                 false, kRsSoloLettura);
        // An empty list closes the form before any group is built, so no work rows are cleared or
        // written.
        if (mgRs->NessunRecord(msKeyPrev)) {
            msgCom(QStringLiteral("Non ci sono dati nell'intervallo specificato"));
            if (ogVista) {
                ogVista->Chiudi();
            }
            return;
        }
        // EstraeOrdiniCoerenti reads its group starting from the quote the list stands on, so the
        // first one must be current.
        mgRs->MuoviPrimo(msKeyPrev);
        EstraeOrdiniCoerenti();
    } catch (...) {
        msgCom(TestoErroreSelezione(QString()));
    }
}

void scPreEvaManu::EstraeOrdiniCoerenti() {
    // The list stands on the first quote of the next group, left there by the previous call's
    // loop; at Eof the last group is used up and the form closes without clearing its rows here.
    if (mgRs->Eof(msKeyPrev)) {
        if (ogVista) {
            ogVista->Chiudi();
        }
        return;
    }
    if (!PulisciSelezione()) {
        // The previous group's rows are still there: a new group would mix with them.
        if (ogVista) {
            ogVista->Chiudi();
        }
        return;
    }
    try {
        GestRecordset& rs = *mgRs;
        // The first quote's grouping fields become the current ones that each later quote is
        // compared with.
        ogEvaPre->CampiRotLeggi(rs, msKeyPrev);
        osMonetaGruppo = rs.LeggiCampo(msKeyPrev, u"PreVenTest.Moneta").testo();
        // Only a currency whose Cee flag is not "S" needs a rate, looked up at the evasion date.
        if (!Uguale(rs.LeggiCampo(msKeyPrev, u"Monete.Cee").testo(), u"S")) {
            obNonCee = true;
            osMoneta = rs.LeggiCampo(msKeyPrev, u"Monete.Moneta").testo();
            double cambio = 0;
            Data dataCambio;
            obCambioTrovato =
                EseguiAiuto(osMoneta, ogEvaPre->otDataEvasione, cambio, dataCambio).flag();
            // When no rate is found, odCambio is 0, and Etichette then shows "0" with no date.
            odCambio = obCambioTrovato ? cambio : 0;
            // A rate typed for a group without one is dated on the evasion, never on an
            // earlier group's rate.
            otDataCambio = obCambioTrovato ? dataCambio : ogEvaPre->otDataEvasione;
        } else {
            // For a member currency the rate fields are reset; Etichette hides the labels, so the
            // old otDataCambio is never shown.
            obNonCee = false;
            obCambioTrovato = false;
            osMoneta.clear();
            odCambio = 0;
        }
        const BaseDati& db = Azienda().db;
        const QString utente = UtenteRun(Azienda());
        // The customer label comes from the group's first quote only.
        bool primo = true;
        for (;;) {
            // Each quote of the group is written unticked, with Selez and EvadeTutto both 'N'.
            db.EseguiSql(QStringLiteral("INSERT INTO PreVenEvaTest (Utente, Anno, NumRif, Selez, "
                                        "EvadeTutto) VALUES (") +
                         Lett(utente, kTipoTesto) + u',' +
                         Lett(rs.ValoreCampo(msKeyPrev, u"PreVenTest.Anno"), kTipoIntero) + u',' +
                         Lett(rs.ValoreCampo(msKeyPrev, u"PreVenTest.NumRif"), kTipoLungo) +
                         QStringLiteral(",'N','N')"));
            // This is set as soon as one row exists, so the next PulisciSelezione reads this
            // group's ticks even if a later step throws.
            mbGruppo = true;
            if (primo) {
                osCliente = rs.LeggiCampo(msKeyPrev, u"PianoConti.Descrizione").testo();
                if (osCliente.isEmpty()) {
                    osCliente = rs.LeggiCampo(msKeyPrev, u"PreVenTest.RagSocCli").testo();
                }
                primo = false;
            }
            // Example: A and B share the grouping fields and C differs; A and B are written, and
            // the loop stops standing on C, which is not written and opens the next group.
            rs.MuoviSucc(msKeyPrev);
            if (rs.Eof(msKeyPrev)) {
                break;
            }
            // The current grouping fields become the old ones before the next quote's are read, so
            // CampiRotDiversi compares neighbouring quotes.
            ogEvaPre->CampiRotNew2Old();
            ogEvaPre->CampiRotLeggi(rs, msKeyPrev);
            if (ogEvaPre->CampiRotDiversi()) {
                break;
            }
        }
        // The Gruppo bit also tells the form to refresh the customer and rate labels.
        Avvisa(VistaPreEvaManu::Gruppo | VistaPreEvaManu::Testa | VistaPreEvaManu::Corpo |
               VistaPreEvaManu::Spese);
    } catch (...) {
        // Rows already inserted before the failure stay, and mbGruppo already says a group exists.
        msgCom(TestoErroreSelezione(QStringLiteral("EstraeOrdiniCoerenti")));
    }
}

void scPreEvaManu::RilasciaLockPreventivo(int16_t anno, int32_t numRif) {
    // The key is removed from the map before the unlock, so the key is never released twice.
    if (const auto it = mcLock.find({anno, numRif}); it != mcLock.end()) {
        QString chiave = it->second;
        mcLock.erase(it);
        SbloccaRecord(&chiave, true);
        return;
    }
    // Not taken here: only looked at. A lock row of anyone, this user's included, that this
    // selection did not take is left to its holder.
    bool nuovo = true;
    QString chiave, utente, gestione = QStringLiteral("5"), varie, stato;
    const int16_t esito = BloccaRecord(Azienda(), QStringLiteral("5"), QStringLiteral("P"), anno,
                                       numRif, nuovo, false, chiave, QStringLiteral("Il Doc"),
                                       utente, gestione, varie, true, QString(), 0, 0, 0, stato);
    // The recordset the lock check opened under chiave is closed at once, so the check holds
    // nothing.
    RsLock().ChiudiRs(chiave);
    // A free lock row needs no message; one taken just now is reported with number 0, any other
    // outcome with the last lock error's number and description, and the holder's user name.
    if (esito != BloccoAssente) {
        QString descrizione;
        const int numero = esito == BloccoPreso ? 0 : UltimoErroreBlocco(&descrizione);
        msgCom(TestoLockNonRilasciato(numero, descrizione, anno, numRif, utente));
    }
}

bool scPreEvaManu::PulisciSelezione() {
    // The ticked quotes of the group on screen (none before the first group: the rows an
    // earlier selection left are only deleted, their locks left alone).
    std::vector<std::pair<int16_t, int32_t>> spuntati;
    // Before the first group there are no ticks of this selection to read.
    if (mbGruppo) {
        try {
            GestRecordset rs;
            const QString k = rs.ApriRs(
                Azienda().db, QString(),
                QStringLiteral("SELECT Anno, NumRif FROM PreVenEvaTest WHERE Utente = ") +
                    Lett(UtenteRun(Azienda()), kTipoTesto) + QStringLiteral(" AND Selez = ") +
                    Lett(QStringLiteral("S"), kTipoTesto) +
                    QStringLiteral(" ORDER BY Anno, NumRif"),
                false, kRsSoloLettura);
            for (; !rs.Eof(k); rs.MuoviSucc(k)) {
                spuntati.emplace_back(rs.LeggiCampo(k, u"Anno").intero16(),
                                      rs.LeggiCampo(k, u"NumRif").intero());
            }
        } catch (...) {
            // Unreadable: the locks this selection holds are released below all the same.
        }
    }
    // RilasciaLockPreventivo also erases each held key from mcLock.
    for (const auto& [anno, numRif] : spuntati) {
        RilasciaLockPreventivo(anno, numRif);
    }
    // Locks still in the map, whose quotes no longer read as ticked or could not be read, are
    // released too.
    for (auto& [chiavePrev, chiave] : mcLock) {
        SbloccaRecord(&chiave, true);
    }
    // Locks are gone before the rows are deleted, even when the delete fails.
    mcLock.clear();
    try {
        const BaseDati& db = Azienda().db;
        const QString utente = Lett(UtenteRun(Azienda()), kTipoTesto);
        // The three deletes are committed only by Conferma; an exception before it skips the
        // commit.
        AmbitoTrans ambito = db.IniziaTrans();
        for (const char* tabella : {"PreVenEvaTest", "PreVenEvaDett", "PreVenEvaSpese"}) {
            db.EseguiSql(
                QStringLiteral("DELETE FROM %1 WHERE Utente = ").arg(QLatin1String(tabella)) +
                utente);
        }
        ambito.Conferma();
    } catch (...) {
        msgCom(TestoErroreSelezione(QStringLiteral("CancellaAppo")));
        // mbGruppo stays true, so the next call reads the ticks again.
        return false;
    }
    mbGruppo = false;
    return true;
}

void scPreEvaManu::FineSelezione() {
    // The result is ignored: the list is closed even if the rows could not be deleted.
    PulisciSelezione();
    mgRs->ChiudiRs(msKeyPrev);
    // EvasioneManuale then opens the next list under a fresh key.
    msKeyPrev.clear();
}

scPreEvaManu::ChiaviLock scPreEvaManu::PrendiLock() {
    // mcLock is left empty, so a later PulisciSelezione cannot release locks that were handed
    // over.
    return std::exchange(mcLock, {});
}

// Example: a non-member currency USD with rate 1.1 found gives "Cambio USD:", TestoNumero(1.1) and
// "Del " plus its date; a member currency leaves only visibili false.
EtichetteCambio scPreEvaManu::Etichette() const {
    EtichetteCambio e;
    e.visibili = obNonCee;
    if (obNonCee) {
        e.didascalia = QStringLiteral("Cambio ") + osMoneta + u':';
        e.cambio = obCambioTrovato ? TestoNumero(odCambio) : QStringLiteral("0");
        e.data = obCambioTrovato ? QStringLiteral("Del ") + otDataCambio.testo() : QString();
    }
    return e;
}

bool scPreEvaManu::TogliRiepiloghi() {
    // Only with the parameter Mag.GesTaglie set to "S" are this user's summary rows deleted.
    if (!Uguale(Azienda().Host().LeggiParametro(QStringLiteral("Mag.GesTaglie")).testo(), u"S")) {
        return false;
    }
    Azienda().db.EseguiSql(QStringLiteral("DELETE FROM PreVenEvaDett WHERE PreVenEvaDett.Utente=") +
                           Lett(UtenteRun(Azienda()), kTipoTesto) +
                           QStringLiteral(" And Livello1 = ") +
                           Lett(QStringLiteral("*liv"), kTipoTesto));
    return true;
}

EsitoProsegui scPreEvaManu::Prosegui(const std::vector<RigaProsegui>& righe,
                                     const QString& psCambio) {
    const EsitoProsegui e = ControllaProsegui(righe, obNonCee, psCambio);
    // A failed check returns before EstraeOrdiniCoerenti, so the group stays on screen for the
    // user to correct.
    if (e.esito == EsitoProsegui::QtaNegativa || e.esito == EsitoProsegui::CambioMancante) {
        return e;
    }
    if (e.esito == EsitoProsegui::Lancia) {
        if (obNonCee) {
            // The engine's rate holder is created on first need; the typed rate and otDataCambio
            // are passed to it under the group's currency code.
            if (!ogEvaPre->ogCambi) {
                ogEvaPre->ogCambi = std::make_shared<Dravek>();
            }
            ogEvaPre->ogCambi->Funzione22(osMoneta, true, e.cambio);
            ogEvaPre->ogCambi->Funzione26(osMoneta, true, otDataCambio);
        }
        ogEvaPre->obSoloASaldo = e.soloASaldo;
        // The run releases only the quote locks it is handed; any other counts as busy.
        for (const auto& [preventivo, chiave] : PrendiLock()) {
            ogEvaPre->ConsegnaLockPre(preventivo.first, preventivo.second, chiave);
        }
        ogEvaPre->LanciaEvasionePrev();
    }
    // Reached after a run or a skip: building the next group first clears this group's work rows.
    EstraeOrdiniCoerenti();
    return e;
}
