/*
 * Checks, copies and starts a quote-evasion run from the parameter form's values, on an engine
 * created on first need and kept in mgEvaPrev. Controlla validates the selection and writes the
 * engine's evasion date and year. Prepara copies every field and option into that engine. Lancia
 * reads the manual flag Prepara wrote, then either hands a copy of the engine to a manual
 * selection or gathers foreign-currency rates and runs it. Each step reads what the one before
 * left on the engine, so they must come in that order. Local helpers turn field texts into dates
 * and clear the hourglass.
 */
#include "run/AvvioEvasione.h"

#include "company/AiutoUtilPrg.h"
#include "company/CaricaMaschera.h"
#include "company/ContestoAzienda.h"
#include "company/ParametriHost.h"
#include "frame/FunVarie.h"
#include "frame/MsgCom.h"
#include "frame/StatoFrame.h"
#include "run/MoneteCambi.h"
#include "run/SelezioneManuale.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/ui/TeskAiuto.h"
#include "suite/values/Dravek.h"
#include "suite/values/Errore.h"

namespace {

// Shown by the range check when a reference or document date at either end lies after the evasion
// date.
const QString kDataSuccessiva = QStringLiteral(
    "Non si possono evadere Preventivi con data documento successiva alla data "
    "evasione");

// The date of a field; none for an empty field or a text that is no date.
std::optional<Data> DataCampo(const QString& testo) {
    // Any result of UtilDbase::Funzione55 that is not of type Data counts as no date, whatever its
    // other type.
    const Variant v = UtilDbase::Funzione55(testo, true);
    if (v.tipo() != Variant::Tipo::Data) {
        return std::nullopt;
    }
    return v.data();
}

// A field's date as the engine keeps it: the date, or Null when there is none.
Variant VarianteData(const QString& testo) {
    return UtilDbase::Funzione55(testo, true);
}

// Trims the value and ignores case, so " s " matches u"S"; any other text, the empty one included,
// does not.
bool Spuntato(const QString& valore, QStringView atteso) {
    return valore.trimmed().compare(atteso, Qt::CaseInsensitive) == 0;
}

// Clears the hourglass whatever the guarded call does.
struct SenzaClessidraAllaFine {
    // Exceptions from Clessidra are swallowed because one leaving a destructor during stack
    // unwinding would terminate the program.
    ~SenzaClessidraAllaFine() {
        try {
            Clessidra(false);
        } catch (...) {
        }
    }
};

}  // namespace

// A missing index yields an empty QString, so callers need no presence check before reading a
// field.
QString ValoriAvvio::Testo(int indice) const {
    const auto it = txt.find(indice);
    return it == txt.end() ? QString() : it->second;
}

// creaMotore captures the context by reference, so every engine it makes works on that same
// company object, including those handed to manual selections.
AvvioEvasione::AvvioEvasione(const ContestoAzienda& az)
    : creaMotore([&az] { return std::make_shared<scEvaPrev>(az); }),
      lancia([](scEvaPrev& e) { e.LanciaEvasionePrev(); }),
      selezione([] { return SelezioneManuale::Predefinita(); }) {}

AvvioEvasione::~AvvioEvasione() = default;

// Reads the manual flag from the engine, so Controlla must have created mgEvaPrev and Prepara must
// have set obEvasManule first. A manual start answers true once the selection has been started.
bool AvvioEvasione::Lancia(const QString& psKeySec) {
    if (mgEvaPrev->obEvasManule) {
        AvviaManuale(psKeySec);
        return true;
    }
    return AvviaAutomatica(psKeySec);
}

bool AvvioEvasione::Controlla(ValoriAvvio& v) {
    // Compared before the engine exists, so a refusal here leaves mgEvaPrev null; "n" and "N"
    // count as equal.
    if (v.msRegMargPre.compare(v.msRegMargEva, Qt::CaseInsensitive) != 0) {
        msgCom(QStringLiteral("Tipi documento con diversa gestione del regime del margine"));
        return false;
    }
    // Created once and reused by later starts, whose fields overwrite the previous ones.
    if (!mgEvaPrev) {
        mgEvaPrev = creaMotore();
    }
    scEvaPrev& e = *mgEvaPrev;

    const QString evasione = v.Testo(kCampoDataEva);
    if (UtilDbase::Vuoto(evasione)) {
        msgCom(QStringLiteral("La data evasione è obbligatoria"));
        return false;
    }
    const std::optional<Data> data = DataCampo(evasione);
    if (!data) {
        // A text that is no date cannot be the evasion date (its check would have said so).
        msgCom(QStringLiteral("Data Errata o Campo Errato"), QStringLiteral("&Ok"), std::nullopt,
               std::nullopt, std::nullopt, 80, gbSuona, 600, 12.0, 1);
        return false;
    }
    // Stored on the engine because the exercise check below and RaccogliCambi read it from there.
    e.otDataEvasione = *data;

    int16_t esercizio = 0;
    QString messaggio;
    // Only code 0 passes. Codes 4 and 5 get their own messages and any other code gets the generic
    // one. The date stays on the engine even when it is refused.
    switch (ControllaDataStampa(e.Azienda(), e.otDataEvasione, esercizio, messaggio)) {
        case 0:
            break;
        case 4:
            msgCom(QStringLiteral("Data evasione precedente all'esercizio"));
            return false;
        case 5:
            msgCom(QStringLiteral("Data evasione successiva all'esercizio"));
            return false;
        default:
            msgCom(QStringLiteral(
                "Data evasione di un esercizio errato (O errore nel controllo data esercizio)"));
            return false;
    }
    // The evasion date's year becomes the run's year; ChiusuraDocumenti builds its lock keys from
    // oiAnno, not from the document year.
    e.oiAnno = static_cast<int16_t>(e.otDataEvasione.anno());

    const bool tipoPrev = !UtilDbase::Vuoto(v.Testo(kCampoTipoDocPrev));
    const bool tipoEva = !UtilDbase::Vuoto(v.Testo(kCampoDocEva));
    // The quote type is always required. After that, exactly one of the evasion document and the
    // receipt option must be given: both or neither is refused.
    if (!tipoPrev) {
        msgCom(QStringLiteral("Vanno specificati i due tipi di documento"));
        return false;
    }
    if (tipoEva && v.corrispettivo) {
        msgCom(QStringLiteral(
            "Per evadere con corrispettivo è necessario sbiancare il Doc. di evasione"));
        return false;
    }
    if (!tipoEva && !v.corrispettivo) {
        msgCom(QStringLiteral(
            "E' possibile avere il Doc. di evasione sbiancato solo con l'evasione con "
            "corrispettivo"));
        return false;
    }

    // The warning applies only to a receipt run without a return cause, on a company whose host
    // parameter Ditta.InstMaga reads "S", trimmed and in any case.
    if (v.corrispettivo && v.msMagCausaleRientro.isEmpty() &&
        Spuntato(e.Azienda().Host().LeggiParametro(QStringLiteral("Ditta.InstMaga")).testo(),
                 u"S")) {
        const int risposta =
            msgCom(QStringLiteral("Attenzione questa evasione non farà lo scarico degli articoli "
                                  "di magazzino.\r\nVuoi Continuare?"),
                   QStringLiteral("&Si"), QStringLiteral("&No"), std::nullopt, QString());
        // Only "&Si" goes on; a box that could not be shown counts as "&No".
        if (risposta != 1) {
            return false;
        }
    }

    // Both sides are reduced with soloData so only the day parts are compared; an evasion date
    // equal to the work date passes.
    const Data lavoro = e.Azienda().gtDataLavoro.soloData();
    if (e.otDataEvasione.soloData() > lavoro) {
        msgCom(QStringLiteral("La data evasione non può essere sucessiva a ") + lavoro.testo());
        return false;
    }

    // An empty upper reference date takes the evasion date's text, so the reference range checked
    // below is bounded by it. The caller's v is changed.
    if (UtilDbase::Vuoto(v.Testo(kCampoDataRifA))) {
        v.txt[kCampoDataRifA] = evasione;
    }

    // A field that is empty or not a date never counts as later. A field one day after the evasion
    // date does; one on the same day does not.
    const auto oltreEvasione = [&](int indice) {
        const std::optional<Data> d = DataCampo(v.Testo(indice));
        return d && d->soloData() > e.otDataEvasione.soloData();
    };
    // Only a result of 1 from UtilDbase::Confronta counts as out of order; the other arguments are
    // the same for every range.
    const auto fuoriOrdine = [&](int da, int a, int tipo) {
        return UtilDbase::Confronta(v.Testo(da), v.Testo(a), tipo, false, 1, false, true) == 1;
    };
    struct Intervallo {
        int da, a, tipo;
        const char* messaggio;  // "" for the check against the evasion date
    };
    // Rows are checked in table order, and the first row that fails stops the checks with its
    // message. For reference and document dates, the check against the evasion date therefore
    // comes before the order check. Rows of tipo 0 show kDataSuccessiva instead of their empty
    // text.
    static const Intervallo kIntervalli[] = {
        {kCampoCliDa, kCampoCliA, kTipoTesto,
         "Si prega di inserire i codici cliente in ordine crescente"},
        {kCampoDataRifDa, kCampoDataRifA, 0, ""},
        {kCampoArticoloDa, kCampoArticoloA, kTipoTesto,
         "Si prega di inserire i codici articolo in ordine crescente"},
        {kCampoDataConsDa, kCampoDataConsA, kTipoData,
         "Si prega di inserire le date di consegna in ordine crescente"},
        {kCampoDataRifDa, kCampoDataRifA, kTipoData,
         "Si prega di inserire le date di inserimento in ordine crescente"},
        {kCampoNumRifDa, kCampoNumRifA, kTipoLungo,
         "Si prega di inserire i numeri di inserimento in ordine crescente"},
        {kCampoDataDocDa, kCampoDataDocA, 0, ""},
        {kCampoDataDocDa, kCampoDataDocA, kTipoData,
         "Si prega di inserire le date di Preventivi in ordine crescente"},
        {kCampoNumDocDa, kCampoNumDocA, kTipoLungo,
         "Si prega di inserire i numeri documento in ordine crescente"},
    };
    for (const Intervallo& c : kIntervalli) {
        if (c.tipo == 0) {
            if (oltreEvasione(c.da) || oltreEvasione(c.a)) {
                msgCom(kDataSuccessiva);
                return false;
            }
        } else if (fuoriOrdine(c.da, c.a, c.tipo)) {
            msgCom(QString::fromUtf8(c.messaggio));
            return false;
        }
    }
    // The form's own field check comes last, and runs only when the form set one.
    if (v.campoErrato && v.campoErrato()) {
        msgCom(QStringLiteral("Data Errata o Campo Errato"), QStringLiteral("&Ok"), std::nullopt,
               std::nullopt, std::nullopt, 80, gbSuona, 600, 12.0, 1);
        return false;
    }
    return true;
}

// Needs the engine Controlla created. Every start writes the fields again, so a previous start's
// selection is kept only where noted below.
bool AvvioEvasione::Prepara(const ValoriAvvio& v) {
    scEvaPrev& e = *mgEvaPrev;
    e.obEvasManule = v.manuale;
    e.osFattDocPre = v.Testo(kCampoTipoDocPrev);
    e.osTipoDocEva = v.Testo(kCampoDocEva);
    e.obEvACorrisp = v.corrispettivo;
    e.osCliDa = v.Testo(kCampoCliDa);
    e.osCliA = v.Testo(kCampoCliA);
    e.osArticoloDa = v.Testo(kCampoArticoloDa);
    e.osArticoloA = v.Testo(kCampoArticoloA);
    e.ovDataConsDa = VarianteData(v.Testo(kCampoDataConsDa));
    e.ovDataConsA = VarianteData(v.Testo(kCampoDataConsA));
    e.ovDataRifDa = VarianteData(v.Testo(kCampoDataRifDa));
    e.ovDataRifA = VarianteData(v.Testo(kCampoDataRifA));
    // Number bounds go through UtilDbase::Funzione45 and the VAT period through UtilDbase::Intero;
    // empty fields reach them as empty text.
    e.olNumRifDa = UtilDbase::Funzione45(v.Testo(kCampoNumRifDa));
    e.olNumRifA = UtilDbase::Funzione45(v.Testo(kCampoNumRifA));
    e.ovDataDocDa = VarianteData(v.Testo(kCampoDataDocDa));
    e.ovDataDocA = VarianteData(v.Testo(kCampoDataDocA));
    e.olNumDocDa = UtilDbase::Funzione45(v.Testo(kCampoNumDocDa));
    e.olNumDocA = UtilDbase::Funzione45(v.Testo(kCampoNumDocA));
    e.oiPerIvaMese = UtilDbase::Intero(v.Testo(kCampoPerIvaMese));
    e.oiPerIvaAnno = UtilDbase::Intero(v.Testo(kCampoPerIvaAnno));
    e.osInDesc = v.Testo(kCampoInDesc);
    e.obSuDispon = v.suDispon;
    e.osPrefDoc = v.Testo(kCampoPrefDoc);
    e.osMoneta = v.Testo(kCampoMoneta);
    e.osRegimeMargine = v.msRegMargPre;
    // Close-only is a property of one manual group, set by the selection for each group. The
    // engine outlives its runs: left as the last group set it, it would make the next run
    // from this form close its quotes with nothing delivered.
    e.obSoloASaldo = false;
    // Only 0 to 3 are written; the default -1, or any other value, leaves oiCreAcq as the last
    // start set it.
    if (v.creaAcq >= 0 && v.creaAcq <= 3) {
        e.oiCreAcq = v.creaAcq;
    }

    // The receipt set-up is checked only for receipt runs; LetCtrFatDocOrdErr answering true means
    // refused, with the reason in errore.
    if (v.corrispettivo) {
        QString errore;
        if (e.LetCtrFatDocOrdErr(errore)) {
            msgCom(errore);
            return false;
        }
    }
    // Written only after the check passed, so a refused Prepara leaves the previous split-payment
    // value on the engine.
    e.oiSplitPay = v.miSplitPay;
    return true;
}

void AvvioEvasione::AvviaManuale(const QString& psKeySec) {
    // A missing factory, or one that gives null, is a thrown error rather than a refusal.
    const std::shared_ptr<SelezioneManuale> sel = selezione ? selezione() : nullptr;
    if (!sel) {
        throw Errore(ErrMembroMancante,
                     QStringLiteral("Operazione non disponibile: EvasioneManuale"),
                     QStringLiteral("frmEvasPre"));
    }
    sel->osKeySec = psKeySec;
    // The selection stays open beside this form, which may start other runs meanwhile: its
    // groups run on an engine of their own, as this "&Ok" set it.
    std::shared_ptr<scEvaPrev> motore = creaMotore();
    // The copy keeps the selection's groups apart from later starts from this form, which write
    // mgEvaPrev again.
    motore->CopiaCampi(*mgEvaPrev);
    sel->ogEvaPre = std::move(motore);
    // Made before the hourglass is shown, so the hourglass is cleared even when Clessidra(true) or
    // EvasioneManuale throws.
    SenzaClessidraAllaFine fine;
    Clessidra(true);
    sel->EvasioneManuale();
}

bool AvvioEvasione::AvviaAutomatica(const QString& psKeySec) {
    // Clears the hourglass on every way out, a thrown error or a cancelled rate window included.
    SenzaClessidraAllaFine fine;
    // The rate window is needed, and must exist, only when the selection has at least one foreign
    // currency; otherwise the run starts at once.
    if (RaccogliCambi()) {
        if (!chiediCambi) {
            throw Errore(ErrMembroMancante,
                         QStringLiteral("Operazione non disponibile: ChiediCambi"),
                         QStringLiteral("frmEvasPre"));
        }
        if (!chiediCambi(mgEvaPrev->ogCambi, psKeySec)) {
            // The rate window was closed without confirming: no run on rates nobody gave.
            return false;
        }
    }
    // Runs on the form's own engine, unlike a manual start.
    lancia(*mgEvaPrev);
    return true;
}

bool AvvioEvasione::RaccogliCambi() {
    scEvaPrev& e = *mgEvaPrev;
    // The rate list is created once per engine and emptied on every collection, so currencies of
    // an earlier start do not remain.
    if (!e.ogCambi) {
        e.ogCambi = std::make_shared<Dravek>();
    }
    Dravek& cambi = *e.ogCambi;
    cambi.Svuota();
    GestRecordset rs;
    // Opened read-only on the company database, with the query PrepSqlMoneteCambi builds from the
    // engine.
    const QString chiave =
        rs.ApriRs(e.Azienda().db, QString(), PrepSqlMoneteCambi(e), false, kRsSoloLettura);
    bool trovate = false;
    try {
        // NessunRecord is tested first, so an empty result ends the loop before any move.
        for (; !rs.NessunRecord(chiave) && !rs.Eof(chiave); rs.MuoviSucc(chiave)) {
            const QString moneta = rs.LeggiCampo(chiave, u"Moneta").testo();
            cambi.Aggiungi(moneta, true, rs.LeggiCampo(chiave, u"Descrizione").testo());
            double cambio = 0;
            Data dataCambio;
            // The rate is looked up at the evasion date Controlla stored. When the lookup's flag
            // is false, the currency stays listed with rate 0 and no rate date.
            if (ComponenteAiuto().Esegui(moneta, e.otDataEvasione, cambio, dataCambio).flag()) {
                cambi.Funzione22(moneta, true, cambio);
                cambi.Funzione26(moneta, true, dataCambio);
            } else {
                cambi.Funzione22(moneta, true, 0);
            }
            // Any row makes the answer true, even one without a known rate.
            trovate = true;
        }
    } catch (...) {
        // The recordset is closed before the error goes on; the normal path closes it below.
        rs.ChiudiRs(chiave);
        throw;
    }
    rs.ChiudiRs(chiave);
    return trovate;
}
