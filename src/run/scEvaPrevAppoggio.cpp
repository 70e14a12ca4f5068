// The selection store: a copy of the running selection per user in AppoggioTemp.
#include "frame/FunVarie.h"
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"

#include "company/ContestoAzienda.h"
#include "frame/MsgCom.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Dravek.h"

#include <exception>

namespace {

// The program id under which every value of the engine's set is stored, per user.
const QString kProgramma = QStringLiteral("scEvaPrev");

enum TipoValore : int16_t { Testo = 1, Numero = 2, DataValore = 3 };

// Each kind writes and reads only its own column; any kind other than 1 or 2 is treated as a date.
QString Colonna(int16_t tipo) {
    switch (tipo) {
        case Testo:
            return QStringLiteral("Valorestringa");
        case Numero:
            return QStringLiteral("Valorenumero");
        default:
            return QStringLiteral("Valoredata");
    }
}

// The literal of a value of its kind; a date filter without a date is stored as no value.
QString Letterale(const Variant& valore, int16_t tipo) {
    switch (tipo) {
        case Testo:
            return Lett(valore, kTipoTesto);
        case Numero:
            return Lett(valore, kTipoDoppio);
        default:
            // An empty date becomes SQL NULL. It is read back as Null, and FiltroData then turns
            // it into an unset filter.
            return UtilDbase::Vuoto(valore) ? QStringLiteral("NULL") : Lett(valore, kTipoData);
    }
}

// A flag as the suite stores it.
Variant Flag(bool valore) {
    // True is stored as -1 and false as 0; on reading, any non-zero number counts as true.
    return Variant(valore ? -1.0 : 0.0);
}

// A stored date filter: a date, or unset.
Variant FiltroData(const Variant& letto) {
    // Only Null becomes unset. A value that was never stored comes back as the default date
    // 01/01/100 and is kept as that date.
    return letto.isNull() ? Variant() : letto;
}

QString NomeCambio(const char* prefisso, int n) {
    // The counter is zero-padded to three digits, so entry 7 is "ogCambiMon007"; counters above
    // 999 simply get more digits.
    return QLatin1String(prefisso) + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

}  // namespace

// Writes one row. Any exception gives 1 instead of propagating, so callers can add up the
// failures.
int16_t scEvaPrev::InserAppoggioTemp(const QString& psUtente, const QString& psProgramma,
                                     const QString& psIdCampo, const Variant& pvValore,
                                     int16_t piTipo) {
    try {
        Azienda().db.EseguiSql(QStringLiteral("INSERT INTO AppoggioTemp") +
                               QStringLiteral("(Utente,IdProgramma,IdCampo,") + Colonna(piTipo) +
                               QStringLiteral(") VALUES (") + Lett(psUtente, kTipoTesto) + u',' +
                               Lett(psProgramma, kTipoTesto) + u',' + Lett(psIdCampo, kTipoTesto) +
                               u',' + Letterale(pvValore, piTipo) + u')');
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

Variant scEvaPrev::LeggiAppoggioTemp(const QString& psUtente, const QString& psPrg,
                                     const QString& psIdCampo, int16_t piTipo) {
    GestRecordset& recs = Recs();
    // The recordset key is passed in and stored back into msKeyAppoggio; ImportaAppoggioTemp
    // closes and clears it after its last read.
    msKeyAppoggio = recs.ApriRs(Azienda().db, msKeyAppoggio,
                                QStringLiteral("SELECT * FROM AppoggioTemp WHERE Utente = ") +
                                    Lett(psUtente, kTipoTesto) +
                                    QStringLiteral(" AND IdProgramma = ") + Lett(psPrg, kTipoTesto),
                                false, kRsSoloLettura);
    if (!recs.NessunRecord(msKeyAppoggio)) {
        recs.CercaPrimo(msKeyAppoggio, QStringLiteral("IdCampo = ") + Lett(psIdCampo, kTipoTesto));
        if (!recs.NonTrovato(msKeyAppoggio)) {
            // A date is read with ValoreCampo and the other kinds with LeggiCampo.
            if (piTipo == DataValore) {
                return recs.ValoreCampo(msKeyAppoggio, Colonna(piTipo));
            }
            return recs.LeggiCampo(msKeyAppoggio, Colonna(piTipo));
        }
    }
    // Reached when the user has no rows or the field is not among them.
    switch (piTipo) {
        case Testo:
            return QString();
        case Numero:
            return 0.0;
        default:
            return Data::daGma(100, 1, 1);
    }
}

int16_t scEvaPrev::CancellaAppoggioTemp(const QString& psUtente, const QString& psProgramma) {
    // The hourglass is turned off on both paths. On failure the error is shown through MsgErrfrm
    // before 1 is returned.
    Clessidra(true);
    try {
        Azienda().db.EseguiSql(QStringLiteral("DELETE FROM AppoggioTemp") +
                               QStringLiteral(" WHERE Utente = ") + Lett(psUtente, kTipoTesto) +
                               QStringLiteral(" AND IdProgramma = ") +
                               Lett(psProgramma, kTipoTesto));
    } catch (const std::exception&) {
        Clessidra(false);
        MsgErrfrm();
        return 1;
    }
    Clessidra(false);
    return 0;
}

int16_t scEvaPrev::CreaAppoggioTemp() {
    const QString utente = UtenteRun(Azienda());
    // Counts failed inserts. Every value is still attempted after a failure, so a partial set can
    // remain stored while 1 is returned.
    int somma = 0;
    const auto scrivi = [&](const char* nome, const Variant& valore, int16_t tipo) {
        somma += InserAppoggioTemp(utente, kProgramma, QLatin1String(nome), valore, tipo);
    };
    scrivi("oiAnno", oiAnno, Numero);
    scrivi("obEvasManule", Flag(obEvasManule), Numero);
    scrivi("obSuDispon", Flag(obSuDispon), Numero);
    scrivi("otDataEvasione", otDataEvasione, DataValore);
    scrivi("osFattDocPre", osFattDocPre, Testo);
    scrivi("osTipoDocEva", osTipoDocEva, Testo);
    scrivi("obEvACorrisp", Flag(obEvACorrisp), Numero);
    scrivi("osMoneta", osMoneta, Testo);
    scrivi("osCliDa", osCliDa, Testo);
    scrivi("osCliA", osCliA, Testo);
    scrivi("osArticoloDa", osArticoloDa, Testo);
    scrivi("osArticoloA", osArticoloA, Testo);
    scrivi("ovDataConsDa", ovDataConsDa, DataValore);
    scrivi("ovDataConsA", ovDataConsA, DataValore);
    scrivi("ovDataRifDa", ovDataRifDa, DataValore);
    scrivi("ovDataRifA", ovDataRifA, DataValore);
    scrivi("olNumRifDa", olNumRifDa, Numero);
    scrivi("olNumRifA", olNumRifA, Numero);
    scrivi("ovDataDocDa", ovDataDocDa, DataValore);
    scrivi("ovDataDocA", ovDataDocA, DataValore);
    scrivi("olNumDocDa", olNumDocDa, Numero);
    scrivi("olNumDocA", olNumDocA, Numero);
    scrivi("osPrefDoc", osPrefDoc, Testo);
    scrivi("oiPerIvaMese", oiPerIvaMese, Numero);
    scrivi("oiPerIvaAnno", oiPerIvaAnno, Numero);
    scrivi("osInDesc", osInDesc, Testo);
    scrivi("obSoloASaldo", Flag(obSoloASaldo), Numero);
    scrivi("oiCreAcq", oiCreAcq, Numero);
    if (!ogCambi) {
        ogCambi = std::make_shared<Dravek>();
    }
    int n = 0;
    // Each rate writes two rows, numbered from 1 in the collection's order: the currency code as
    // text and the rate as a number. Two currencies write ogCambiMon001, ogCambiVal001,
    // ogCambiMon002 and ogCambiVal002.
    for (const VoceDravek& voce : ogCambi->Voci()) {
        ++n;
        somma += InserAppoggioTemp(utente, kProgramma, NomeCambio("ogCambiMon", n), voce.Chiave(),
                                   Testo);
        somma += InserAppoggioTemp(utente, kProgramma, NomeCambio("ogCambiVal", n), voce.Numero(),
                                   Numero);
    }
    if (somma > 0) {
        msgCom(QStringLiteral("Errore durante la creazione del file temporaneo delle selezioni"));
        return 1;
    }
    return 0;
}

// Reads the set of the user psTerminaleMenu. A field that is not stored falls back to its kind's
// default, so it becomes 0, false or empty text.
int16_t scEvaPrev::ImportaAppoggioTemp(const QString& psTerminaleMenu) {
    const auto leggi = [&](const char* nome, int16_t tipo) {
        return LeggiAppoggioTemp(psTerminaleMenu, kProgramma, QLatin1String(nome), tipo);
    };
    const auto intero16 = [&](const char* nome) { return leggi(nome, Numero).intero16(); };
    const auto intero32 = [&](const char* nome) { return leggi(nome, Numero).intero(); };
    // A flag is stored as a number: any number but 0 is true.
    const auto flag = [&](const char* nome) { return leggi(nome, Numero).numero() != 0; };
    const auto testo = [&](const char* nome) { return leggi(nome, Testo).testo(); };
    const auto data = [&](const char* nome) { return FiltroData(leggi(nome, DataValore)); };

    oiAnno = intero16("oiAnno");
    obEvasManule = flag("obEvasManule");
    obSuDispon = flag("obSuDispon");
    const Variant evasione = leggi("otDataEvasione", DataValore);
    // An empty or Null value gives an empty date. A missing row gives the default 01/01/100, which
    // is kept.
    otDataEvasione = evasione.isVuotoONull() ? Data() : evasione.data();
    osFattDocPre = testo("osFattDocPre");
    osTipoDocEva = testo("osTipoDocEva");
    obEvACorrisp = flag("obEvACorrisp");
    osMoneta = testo("osMoneta");
    osCliDa = testo("osCliDa");
    osCliA = testo("osCliA");
    osArticoloDa = testo("osArticoloDa");
    osArticoloA = testo("osArticoloA");
    ovDataConsDa = data("ovDataConsDa");
    ovDataConsA = data("ovDataConsA");
    ovDataRifDa = data("ovDataRifDa");
    ovDataRifA = data("ovDataRifA");
    olNumRifDa = intero32("olNumRifDa");
    olNumRifA = intero32("olNumRifA");
    ovDataDocDa = data("ovDataDocDa");
    ovDataDocA = data("ovDataDocA");
    olNumDocDa = intero32("olNumDocDa");
    olNumDocA = intero32("olNumDocA");
    osPrefDoc = testo("osPrefDoc");
    oiPerIvaMese = intero16("oiPerIvaMese");
    oiPerIvaAnno = intero16("oiPerIvaAnno");
    osInDesc = testo("osInDesc");
    obSoloASaldo = flag("obSoloASaldo");
    oiCreAcq = intero16("oiCreAcq");
    // The rates read are added into the existing collection, which is not emptied first.
    if (!ogCambi) {
        ogCambi = std::make_shared<Dravek>();
    }
    // Reading stops at the first number whose currency text is empty. A missing row reads as empty
    // too, so a gap in the numbering ends the list.
    for (int n = 1;; ++n) {
        const QString moneta =
            LeggiAppoggioTemp(psTerminaleMenu, kProgramma, NomeCambio("ogCambiMon", n), Testo)
                .testo();
        if (moneta.isEmpty()) {
            break;
        }
        ogCambi->Funzione22(
            moneta, true,
            LeggiAppoggioTemp(psTerminaleMenu, kProgramma, NomeCambio("ogCambiVal", n), Numero)
                .numero());
    }
    // Closes the recordset the reads opened and clears its key, so the next read opens a fresh
    // one.
    Recs().ChiudiRs(msKeyAppoggio);
    msKeyAppoggio.clear();
    return 0;
}
