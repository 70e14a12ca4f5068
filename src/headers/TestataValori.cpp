// The fields of a new target header, by family, and the re-sets of a joined one.
#include "headers/TestataEvasione.h"

#include "company/ContestoAzienda.h"
#include "frame/StatoFrame.h"
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/ConfrontaTesti.h"

#include <initializer_list>

namespace {

// Reads a host parameter by name and returns it as text.
QString Parametro(const ContestoAzienda& az, const char* nome) {
    return az.Host().LeggiParametro(QLatin1String(nome)).testo();
}

// Zero is no value: the field is left empty.
Variant NumeroOVuoto(int16_t valore) {
    // With oiPerIvaMese 0 an empty text is written; with 3 the number 3 is written.
    return valore == 0 ? Variant(QString()) : Variant(valore);
}

}  // namespace

// Opens a fresh local recordset on each call, so every lookup below queries FattDocumenti again.
QStringList LeggiFattDocumento(const ContestoAzienda& az, const QString& codice,
                               const QStringList& colonne) {
    GestRecordset rs;
    return LeggiColonne(az, rs, QStringLiteral("FattDocumenti"), QStringLiteral("FattDocumento"),
                        codice, colonne);
}

// Needs the header row already in edit mode under msKeyTesDoc. Family-specific fields come first,
// then the fields common to all families.
void ScriviValoriTestata(const scEvaPrev& e, const PreventivoInCorso& s, GestRecordset& recs,
                         double cambio) {
    const ContestoAzienda& az = e.Azienda();
    const QString& kTes = s.msKeyTesDoc;
    const auto pre = [&](const QString& nome) { return recs.LeggiCampo(s.msKeyPre, nome); };
    const auto scrivi = [&](const QString& campo, const Variant& valore) {
        recs.ScriviCampo(kTes, campo, valore);
    };
    // Columns copied from the quote under the same name.
    const auto copia = [&](std::initializer_list<const char*> campi) {
        for (const char* c : campi) {
            const QString campo = QLatin1String(c);
            scrivi(campo, pre(QStringLiteral("PreVenTest.") + campo));
        }
    };
    // At most one of these is true, so the family blocks below never write the same field twice.
    const QString tipo = e.osDocEvaTipo;
    const bool f = Uguale(tipo, "F");
    const bool b = Uguale(tipo, "B");
    const bool o = Uguale(tipo, "O");

    // The document type first: a sales order's fields are looked up from it.
    const QString fattDoc = e.osTipoDocEva.trimmed().isEmpty()
                                ? pre(QStringLiteral("FattDocumenti.FattDocEvasione")).testo()
                                : e.osTipoDocEva;
    // A blank run document type falls back to the quote's document type's FattDocEvasione.
    scrivi(QStringLiteral("FattDocumento"), fattDoc);

    if (f) {
        scrivi(QStringLiteral("PeriodoIva"), NumeroOVuoto(e.oiPerIvaMese));
        scrivi(QStringLiteral("AnnoIva"), NumeroOVuoto(e.oiPerIvaAnno));
        scrivi(QStringLiteral("Riepilogativa"), QStringLiteral("N"));
        scrivi(QStringLiteral("FattAccomp"), s.msFattAccomp);
        scrivi(QStringLiteral("Abbuono"), int32_t{0});
        // The prefix falls back in order: the run's prefix, then msPrefRegIva, then the host's
        // Ditta.RegIvaVen. The first non-empty one wins.
        QString preDoc = e.osPrefDoc;
        if (preDoc.isEmpty()) {
            preDoc = s.msPrefRegIva;
        }
        if (preDoc.isEmpty()) {
            preDoc = Parametro(az, "Ditta.RegIvaVen");
        }
        scrivi(QStringLiteral("PreDoc"), preDoc);
        scrivi(QStringLiteral("Bolli"), pre(QStringLiteral("Pianoconti.Bolli")));
        scrivi(QStringLiteral("SpeseBan"), pre(QStringLiteral("PianoConti.SpeseBan")));
        scrivi(QStringLiteral("FECodIPA"), pre(QStringLiteral("PianoConti.FECodIPA")));
        scrivi(QStringLiteral("FeBanca"), pre(QStringLiteral("Pagamenti.FeBanca")));
        scrivi(QStringLiteral("IndAmm"), pre(QStringLiteral("PianoConti.IndAmm")));
        scrivi(QStringLiteral("RifAnniPrec"), QStringLiteral("N"));
    }
    if (f || b) {
        scrivi(QStringLiteral("RagRB"), pre(QStringLiteral("Pianoconti.RagRB")));
        scrivi(QStringLiteral("CauTrasporto"), Parametro(az, "Fat.CauTrasporto"));
        scrivi(QStringLiteral("AspettoBene"), Parametro(az, "Fat.AspettoBene"));
    }
    // The delivery note is marked to invoice ("S") when the type named by osTipoDocEva has a
    // non-blank FattDocEvasione, and "N" otherwise.
    if (b) {
        const QString evasione =
            LeggiFattDocumento(e.Azienda(), e.osTipoDocEva, {QStringLiteral("FattDocEvasione")})[0];
        scrivi(QStringLiteral("DaFatturare"),
               evasione.trimmed().isEmpty() ? QStringLiteral("N") : QStringLiteral("S"));
        const QString prezzoCli = pre(QStringLiteral("PianoConti.PrezzoDDT")).testo();
        // A customer value of "T" defers to the run's msPrezzoDDT; any other value, even empty, is
        // written as it stands.
        scrivi(QStringLiteral("PrezzoDDT"), Uguale(prezzoCli, "T") ? s.msPrezzoDDT : prezzoCli);
        scrivi(QStringLiteral("PreDoc"),
               e.osPrefDoc.isEmpty() ? Parametro(az, "Fat.PrefDdt") : e.osPrefDoc);
    }
    // The account parts are concatenated: with GruppoCli "01", MastroCli "20" and ContoCli "0005"
    // the field becomes "01200005".
    if (b || o) {
        // The customer's account code is the destination; the quote's own is not used.
        scrivi(QStringLiteral("MagazzDest"),
               pre(QStringLiteral("PreVenTest.GruppoCli")).testo() +
                   pre(QStringLiteral("PreVenTest.MastroCli")).testo() +
                   pre(QStringLiteral("PreVenTest.ContoCli")).testo());
        scrivi(QStringLiteral("Interno"), s.msInternoDoc);
    }
    if (o) {
        scrivi(QStringLiteral("ConsTotale"), QStringLiteral("N"));
        copia({"Descrizione", "Indirizzo", "RagSocCli", "RagSocCli2", "Telefono", "Localita"});
        scrivi(QStringLiteral("PartIva"), pre(QStringLiteral("FattDocumenti.PartIva")));
        const QStringList tipoOrd = LeggiFattDocumento(
            e.Azienda(), fattDoc, {QStringLiteral("PrezzoDDT"), QStringLiteral("Aperto")});
        const QString aperto = tipoOrd[1];
        // Only "S" or "N" from the document type is kept; anything else, including empty, becomes
        // "N".
        scrivi(QStringLiteral("OrdAperto"),
               Uguale(aperto, "S") || Uguale(aperto, "N") ? aperto : QStringLiteral("N"));
        scrivi(QStringLiteral("PrezzoOrd"), tipoOrd[0]);
        // RifCli is carried only when the company setting CopiaRifCli is "S".
        if (Uguale(az.LeggiPersonal(QStringLiteral("EvasionePrev"), QStringLiteral("CopiaRifCli"),
                                    QString())
                       .testo(),
                   "S")) {
            copia({"RifCli"});
        }
    }

    copia({"GruppoCli", "MastroCli", "ContoCli", "Tipo", "Iva"});
    // Mirrors the search's split-payment rule, so headers written here can be joined later.
    if (e.oiSplitPay == 2) {
        scrivi(QStringLiteral("IvaSosp"), QStringLiteral("N"));
    } else {
        copia({"IvaSosp"});
    }
    copia({"Listino", "PrezziIvati", "Moneta"});
    const QString moneta = pre(QStringLiteral("PreVenTest.Moneta")).testo();
    // The lira, the euro and member currencies keep the quote's own rate. Any other currency takes
    // the rate passed in from stage 1.
    const bool cambioProprio = Uguale(pre(QStringLiteral("Monete.Cee")).testo(), "S") ||
                               moneta.compare(az.gsCodLira, Qt::CaseInsensitive) == 0 ||
                               moneta.compare(az.gsCodEuro, Qt::CaseInsensitive) == 0;
    scrivi(QStringLiteral("Cambio"),
           cambioProprio ? pre(QStringLiteral("PreVenTest.Cambio")) : Variant(cambio));
    copia({"Pagamento", "RagOrd"});
    // For an invoice, or an order grouping "O", RagDDT is "N". Grouping "C" copies "C". Otherwise
    // the customer's RagDDT is used, and its "T" defers to the host's Fat.RagDDT.
    if (f || b) {
        const QString ragOrd = pre(QStringLiteral("PreVenTest.RagOrd")).testo();
        QString ragDdt;
        if (f || Uguale(ragOrd, "O")) {
            ragDdt = QStringLiteral("N");
        } else if (Uguale(ragOrd, "C")) {
            ragDdt = ragOrd;
        } else {
            ragDdt = pre(QStringLiteral("Pianoconti.RagDDT")).testo();
            if (Uguale(ragDdt, "T")) {
                ragDdt = Parametro(az, "Fat.RagDDT");
            }
        }
        scrivi(QStringLiteral("RagDDT"), ragDdt);
        // Provenienza is empty for invoices and delivery notes and "P" for every other family.
        scrivi(QStringLiteral("Provenienza"), QString());
    } else {
        scrivi(QStringLiteral("Provenienza"), QStringLiteral("P"));
    }
    copia({"Banca", "ScontoCli", "ScontoPag", "MagazzProv", "Agente1", "Agente2", "TipoProvv",
           "TipoProvv2", "PercProvv1", "PercProvv2", "Lingua"});
    copia({"IndSped", "RagSoc", "RagSoc2", "IndirizzoSped", "CAPSped", "LocalitaSped", "PrSped",
           "StatoSped"});
    copia({"Resa", "DescResa", "Trasporto", "DescTrasporto"});
    copia({"Vettore", "RagSocVett", "IndirizzoVett", "CAPVett", "LocalitaVett", "PrVett"});
    copia({"Contratto"});
    // Only an order keeps order references; other families clear them.
    if (!o) {
        scrivi(QStringLiteral("OrdAnno"), QString());
        scrivi(QStringLiteral("OrdNumRif"), QString());
    }
    copia({"CIG", "CUP", "DescPers1", "DescPers2", "DescPers3", "PercRitAcc", "ScoPagSuDett"});
    // Written from the same quote field the search compares in PrepSqlRicercaTestata.
    scrivi(QStringLiteral("PdcDicIntenti"),
           recs.ValoreCampo(s.msKeyPre, u"PreVenTest.PdcDicIntenti"));
}

// Reconciles the contract of a joined header. A header without one takes the quote's. A header
// with a different one is cleared when the quote has a contract, and kept when the quote has none.
// For example, "K1" against "K2" becomes empty, while "K1" against an empty contract stays "K1".
// The comparison ignores case, so "k1" against "K1" changes nothing.
void ReimpostaTestataUnita(const PreventivoInCorso& s, GestRecordset& recs) {
    const QString& kTes = s.msKeyTesDoc;
    const Variant contrTes = recs.LeggiCampo(kTes, u"Contratto");
    const QString contrPre = recs.LeggiCampo(s.msKeyPre, u"PreVenTest.Contratto").testo();
    if (contrTes.testo().compare(contrPre, Qt::CaseInsensitive) != 0) {
        if (UtilDbase::Vuoto(contrTes)) {
            recs.ScriviCampo(kTes, u"Contratto", contrPre);
        } else if (!contrPre.isEmpty()) {
            // A header that gathers quotes of different contracts carries none.
            recs.ScriviCampo(kTes, u"Contratto", QString());
        }
    }
    // A joined header always loses its order references, whatever the family.
    recs.ScriviCampo(kTes, u"OrdAnno", QString());
    recs.ScriviCampo(kTes, u"OrdNumRif", QString());
}
