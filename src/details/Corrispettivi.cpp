// Retail receipts: the set-up check, the movement header and its cancellation.
#include "details/Corrispettivi.h"

#include "company/AiutoUtilPrg.h"
#include "company/BloccoRecord.h"
#include "company/ContestoAzienda.h"
#include "frame/Transazioni.h"
#include "headers/TestataEvasione.h"
#include "run/scEvaPrev.h"
#include "stock/MovMagTestata.h"
#include "suite/db/GestRecordset.h"
#include "suite/host/MenuClient.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/ErroreCorrente.h"

namespace {

// Looks a code up: -1 missing, 1 unreadable, anything else found (values in pvCampi).
int16_t Cerca(const QString& psTabella, const QString& psCodice, Variant& pvCampi) {
    Variant codice = psCodice;
    QString descrizione;
    const Variant esito =
        ApriAiuto(psTabella, codice, descrizione, Variant(), 0, 8, QString(), 0, &pvCampi);
    // An empty or null answer counts as found (0).
    return esito.isVuotoONull() ? int16_t{0} : esito.intero16();
}

// Reads the indice-th value from what Cerca filled in, whether that is an array or a single value.
// A single value answers only index 0. An index past the end, or an empty or null entry, gives "".
QString Valore(const Variant& campi, int indice) {
    if (!campi.isArray()) {
        return indice == 0 && !campi.isVuotoONull() ? campi.testo() : QString();
    }
    const Variant::Array& a = campi.array();
    return indice < static_cast<int>(a.size()) && !a[indice].isVuotoONull() ? a[indice].testo()
                                                                            : QString();
}

}  // namespace

// Returns true with psErrore set at the first failed check, and false when all checks pass. The
// six members are cleared first, so values from an earlier call never carry over into this one.
bool Corrispettivi::LetCtrFatDocOrdErr(scEvaPrev& e, QString& psErrore) {
    msCauMagDoc.clear();
    msCauMagCorr.clear();
    msDestCorr.clear();
    msGruppoCliCorr.clear();
    msMastroCliCorr.clear();
    msContoCliCorr.clear();
    const auto fallisce = [&](const QString& testo) {
        psErrore = testo;
        return true;
    };

    const QString t = QStringLiteral("tipo documento ") + e.osFattDocPre;
    // Asks FattDocumento for MagCausale and MagCausaleRientro, which are read back below as
    // msCauMagDoc and msCauMagCorr.
    Variant campi =
        Variant::Array{QStringLiteral("MagCausale"), QStringLiteral("MagCausaleRientro")};
    int16_t esito = Cerca(QStringLiteral("FattDocumento"), e.osFattDocPre, campi);
    if (esito == -1) {
        return fallisce(t + QStringLiteral(" non trovato"));
    }
    if (esito == 1) {
        return fallisce(QStringLiteral("Errore nella lettura del ") + t);
    }
    msCauMagDoc = Valore(campi, 0);
    msCauMagCorr = Valore(campi, 1);

    // A document type with no MagCausale skips this check. One that names a MagCausale must find
    // it in the MagCausale table.
    if (!msCauMagDoc.isEmpty()) {
        const QString r = QStringLiteral("causale di magazzino ") + msCauMagDoc;
        // An empty text asks for no fields, so only the code's existence is checked.
        Variant nessuno = QString();
        esito = Cerca(QStringLiteral("MagCausale"), msCauMagDoc, nessuno);
        if (esito == -1) {
            return fallisce(r + QStringLiteral(" non trovata"));
        }
        if (esito == 1) {
            return fallisce(QStringLiteral("Errore nella lettura della ") + r);
        }
    }
    // The checks that follow apply only when e.obEvACorrisp is set.
    if (!e.obEvACorrisp) {
        return false;
    }
    if (msCauMagCorr.isEmpty()) {
        return fallisce(QStringLiteral("Nel ") + t +
                        QStringLiteral(" manca la causale di magazzino per evasione a "
                                       "corrispettivo"));
    }
    const QString u =
        QStringLiteral("causale di magazzino per evasione a corrispettivo ") + msCauMagCorr;
    Variant dest = QStringLiteral("Dest");
    esito = Cerca(QStringLiteral("MagCausale"), msCauMagCorr, dest);
    if (esito == -1) {
        return fallisce(u + QStringLiteral(" non trovata"));
    }
    if (esito == 1) {
        return fallisce(QStringLiteral("Errore nella lettura della ") + u);
    }
    msDestCorr = Valore(dest, 0);
    // With Dest "C", CreaTestMovMagCorr builds the destination from a customer code. The fallback
    // customer therefore comes from the host parameters, and only its conto is required.
    if (Uguale(msDestCorr, "C")) {
        MenuClient& host = Azienda(e).Host();
        msGruppoCliCorr = host.LeggiParametro(QStringLiteral("CauCon.GruppoCliCorr")).testo();
        msMastroCliCorr = host.LeggiParametro(QStringLiteral("CauCon.MastroCliCorr")).testo();
        msContoCliCorr = host.LeggiParametro(QStringLiteral("CauCon.ContoCliCorr")).testo();
        if (msContoCliCorr.isEmpty()) {
            return fallisce(
                QStringLiteral("Manca nei parametri iniziali (Conti comuni) il codice "
                               "cliente per corrispettivo"));
        }
    }
    return false;
}

// Writes the stock movement header for the current quote through ScriviTestMovMag. It keeps the
// header's recordset key, lock key, year and number in the members. A failure is recorded with
// AggiungiErrore and sets pbEsci; it is not rethrown.
void Corrispettivi::CreaTestMovMagCorr(scEvaPrev& e, bool& pbEsci) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    ArgTestMovMag a;
    try {
        Passo(e, QStringLiteral("Evasione Preventivo: Creazione testata mov. di magazzino"));
        const QString& k = s.msKeyPre;
        a.psMoneta = recs.LeggiCampo(k, u"PreVenTest.Moneta").testo();
        a.pdCambio = CambioPreventivo(e, s, recs);

        QString gruppo = recs.LeggiCampo(k, u"PreVenTest.GruppoCli").testo();
        QString mastro = recs.LeggiCampo(k, u"PreVenTest.MastroCli").testo();
        QString conto = recs.LeggiCampo(k, u"PreVenTest.ContoCli").testo();
        // A quote with no customer conto takes the whole receipt customer that LetCtrFatDocOrdErr
        // read, so LetCtrFatDocOrdErr must have run first.
        if (conto.isEmpty()) {
            gruppo = msGruppoCliCorr;
            mastro = msMastroCliCorr;
            conto = msContoCliCorr;
        }
        QString dest;
        // With gruppo "1", mastro "02" and conto "003", dest is "102003". For any other Dest the
        // three customer fields are blanked, and the movement names no customer.
        if (Uguale(msDestCorr, "C")) {
            dest = gruppo + mastro + conto;
        } else {
            gruppo.clear();
            mastro.clear();
            conto.clear();
        }

        a.psGestione = QStringLiteral("5");
        a.piAnnoPadre = e.oiAnno;
        a.plNumRegPadre = recs.LeggiCampo(k, u"PreVenTest.NumRif").intero();
        a.psPadreTipo = QStringLiteral("P");
        a.ptDataReg = e.otDataEvasione;
        a.psMagCausale = msCauMagCorr;
        a.psMagazzinoProv = recs.LeggiCampo(k, u"PreVenTest.MagazzProv").testo();
        a.psMagazzinoDest = dest;
        a.psGruppoCliFor = gruppo;
        a.psMastroCliFor = mastro;
        a.psContoCliFor = conto;
        a.psListino = recs.LeggiCampo(k, u"PreVenTest.Listino").testo();
        a.psFattDocumento = e.osFattDocPre;
        a.psPreDoc = recs.LeggiCampo(k, u"PreVenTest.PreDoc").testo();
        a.plNumDoc = recs.LeggiCampo(k, u"PreVenTest.NumDoc").intero();
        a.pvDataDoc = recs.ValoreCampo(k, u"PreVenTest.DataDoc");
        a.psChiaveRs = msKeyMovTes;
        // The lock of the previous quote's movement was closed with that quote.
        msKeyLockMov.clear();
        // Passed empty; whatever ScriviTestMovMag leaves in it is kept below as msKeyLockMov.
        a.psChiaveLock = msKeyLockMov;

        ScriviTestMovMag(Azienda(e), a, recs);
        msKeyMovTes = a.psChiaveRs;
        msKeyLockMov = a.psChiaveLock;
        miAnnoMov = a.piAnno;
        mlNumRegMov = a.plNumReg;
    } catch (...) {
        // The error is read before any other call can replace it.
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        msKeyMovTes = a.psChiaveRs;
        // A header stored whose lock went to someone else must not stay behind without its
        // lock: nothing can ever be staged under it.
        if (a.plNumReg > 0 && !msKeyMovTes.isEmpty() && recs.Aperto(msKeyMovTes) &&
            !recs.Eof(msKeyMovTes) && recs.Posizione(msKeyMovTes) >= 0 &&
            recs.LeggiCampo(msKeyMovTes, u"NumReg").intero() == a.plNumReg &&
            recs.LeggiCampo(msKeyMovTes, u"Anno").intero() == a.piAnno) {
            try {
                recs.Elimina(msKeyMovTes);
            } catch (...) {
            }
        }
        AggiungiErrore(e, errore.numero, errore.descrizione);
        pbEsci = true;
    }
}

// Deletes the movement header and releases its lock inside one transaction. Whatever happens, the
// lock recordset is then closed and psLocMov cleared.
void Corrispettivi::CancellaTestMovMag(scEvaPrev& e, GestRecordset& pgRecs, const QString& psMovTes,
                                       QString& psLocMov) {
    AmbitoTrans ambito;
    try {
        ambito = Azienda(e).db.IniziaTrans();
        pgRecs.Elimina(psMovTes);
        // The lock is released before the commit, so if unlocking fails the deletion is rolled
        // back together with it.
        SbloccaRecord(&psLocMov, false);
        ConfermaTransazione(ambito);
    } catch (...) {
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        ambito.AnnullaSilenzioso();
        AggiungiErrore(e, errore.numero, errore.descrizione);
        // The header stays, but not its lock: once the key is gone nothing would release it.
        SbloccaRecord(&psLocMov, false);
    }
    try {
        // Closing is attempted even after a failure. Errors here are dropped so the one already
        // recorded stays.
        RsLock().ChiudiRs(psLocMov);
    } catch (...) {
    }
    // Cleared so that the caller never reuses a closed lock key.
    psLocMov.clear();
}
