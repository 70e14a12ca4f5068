// The descriptive rows that open a quote's block in the target document: the quote's
// reference, the customer's own reference, the free header texts.
#include "details/DettagliEvasione.h"

#include "company/ChiaviDocumento.h"
#include "company/ContestoAzienda.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/host/MenuClient.h"
#include "suite/values/ConfrontaTesti.h"

namespace {

QString Parametro(const ContestoAzienda& az, const char* nome) {
    return az.Host().LeggiParametro(QString::fromLatin1(nome)).testo();
}

QString Personale(const ContestoAzienda& az, const char* chiave) {
    return az
        .LeggiPersonal(QStringLiteral("EvasionePre"), QString::fromLatin1(chiave),
                       QStringLiteral("A"))
        .testo();
}

// A date as printed ("dd/mm/yyyy"); nothing for a missing one.
QString TestoData(const Variant& v) {
    return v.isVuotoONull() ? QString() : v.data().testo();
}

// The customer's setting, or the company's when the customer says "T".
QString Impostazione(const ContestoAzienda& az, const Variant& cliente, const char* parametro) {
    const QString valore = cliente.testo();
    return Uguale(valore, "T") ? Parametro(az, parametro) : valore;
}

}  // namespace

// The label falls back to "Prev" only when it is empty or all blanks; otherwise it is used
// untrimmed. For example, NumDoc 0 with NumRif 12 gives "Prev RIF. N. 12 DEL " plus the reference
// date. With NumDoc 7 the text is built from ComponiNumDoc of PreDoc and 7, followed by the
// document date.
QString TestoRiferimentoPreventivo(const QString& psEtichetta, const Variant& pvNumRif,
                                   const Variant& pvDataRif, const QString& psPreDoc,
                                   const Variant& pvNumDoc, const Variant& pvDataDoc) {
    const QString etichetta =
        psEtichetta.trimmed().isEmpty() ? QStringLiteral("Prev") : psEtichetta;
    // A document number of 0 falls back to the reference number and reference date.
    if (pvNumDoc.numero() == 0) {
        return etichetta + QStringLiteral(" RIF. N. ") + pvNumRif.testo() +
               QStringLiteral(" DEL ") + TestoData(pvDataRif);
    }
    return etichetta + QStringLiteral(" N. ") + ComponiNumDoc(psPreDoc, pvNumDoc, false) +
           QStringLiteral(" DEL ") + TestoData(pvDataDoc);
}

// Writes the descriptive rows that open a quote's block. Each row goes through scrivi, and
// NuovaRigaDett receives piRigheCreate with every row, so the caller's count covers these rows
// too. The customer's reference row depends on the quote's reference row, and the free texts
// follow after both.
void DettagliEvasione::ScriviRigheRiferimento(scEvaPrev& e, ValoriDett& v, int16_t& piRigheCreate) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    const ContestoAzienda& az = Azienda(e);
    const auto pre = [&](QStringView campo) { return recs.ValoreCampo(s.msKeyPre, campo); };
    const bool fattura = Uguale(e.osDocEvaTipo, "F");
    // Numbering comes before the new row. Only the first NumeraRighe call of a ValoriDett reads
    // the database; later calls just log the step. The row's fields are then set and stored by
    // SalvaRigaDett.
    const auto scrivi = [&](const QString& formato, const Variant& nota, const QString& stampa,
                            bool flagN) {
        NumeraRighe(e, v);
        NuovaRigaDett(e, v, piRigheCreate);
        recs.ScriviCampo(msKeyDocDett, u"TipoRiga", QStringLiteral("D"));
        recs.ScriviCampo(msKeyDocDett, u"FormatoRiga", formato);
        // Only invoices mark the row as not summarising and carry v.preXmlGen into DescPers1.
        if (fattura) {
            recs.ScriviCampo(msKeyDocDett, u"Riepilogativa", QStringLiteral("N"));
            recs.ScriviCampo(msKeyDocDett, u"DescPers1", v.preXmlGen);
        }
        recs.ScriviCampo(msKeyDocDett, u"NotaSopra", nota);
        recs.ScriviCampo(msKeyDocDett, u"NotaSopraStamp", stampa);
        // Only the quote's reference row passes true, setting the four flags to "N". The other
        // rows leave them as NuovaRigaDett set them.
        if (flagN) {
            for (const char16_t* campo :
                 {u"FlScontoPag", u"Promozione", u"Omaggio", u"SoggRitAcc"}) {
                recs.ScriviCampo(msKeyDocDett, campo, QStringLiteral("N"));
            }
        }
        SalvaRigaDett(e);
    };

    // The quote's reference, and only with it the customer's.
    const QString rifOrd = Impostazione(az, pre(u"PianoConti.StRifOrd"), "Fat.StRifOrd");
    // Both "S" and "P" write the quote's reference row, and the customer's reference is looked at
    // only inside this branch.
    if (Uguale(rifOrd, "S") || Uguale(rifOrd, "P")) {
        scrivi(Parametro(az, "Fat.FormatoRigaRifDdt"),
               TestoRiferimentoPreventivo(pre(u"FattDocumenti.RiepDoc").testo(),
                                          pre(u"PreVenTest.NumRif"), pre(u"PreVenTest.DataRif"),
                                          pre(u"PreVenTest.PreDoc").testo(),
                                          pre(u"PreVenTest.NumDoc"), pre(u"PreVenTest.DataDoc")),
               Personale(az, "StRigaRifOrd"), true);
        const QString rifCli = pre(u"PreVenTest.RifCli").testo();
        if (!rifCli.isEmpty() &&
            Uguale(Impostazione(az, pre(u"PianoConti.StRifCli"), "Fat.StRifCli"), "S")) {
            scrivi(Parametro(az, "Fat.FormatoRigaRifCli"), rifCli, Personale(az, "StRigaRifCli"),
                   false);
        }
    }

    // The free header texts the company carries over, one row each or joined into one.
    if (Uguale(s.msComeEva, "N")) {
        return;
    }
    // "N" writes no free texts and "U" joins them into one row. Any other value writes one row per
    // text.
    const bool unite = Uguale(s.msComeEva, "U");
    QString unito;
    // Index i reads PreVenTest.LiberoTest(i+1) and also indexes masRigaDaEva, so masRigaDaEva
    // needs at least as many entries as masDescLibTest.
    for (size_t i = 0; i < s.masDescLibTest.size(); ++i) {
        const QString testo =
            pre(QStringLiteral("PreVenTest.LiberoTest") + QString::number(i + 1)).testo();
        const QString& etichetta = s.masDescLibTest[i];
        // A text is skipped when its label is blank, its value is blank, or it is not marked "S"
        // to be carried over.
        if (etichetta.trimmed().isEmpty() || testo.trimmed().isEmpty() ||
            !Uguale(s.masRigaDaEva[i], "S")) {
            continue;
        }
        const QString riga = etichetta + QStringLiteral(": ") + testo;
        if (unite) {
            // Every joined piece starts with a blank. For example, labels A and B with texts x and
            // y give " A: x B: y".
            unito += u' ' + riga;
        } else {
            scrivi(Parametro(az, "Fat.FormatoRigaLiberi"), riga, Personale(az, "StRigaRifLib"),
                   false);
        }
    }
    // The joined row is written only when at least one text passed the checks above.
    if (unite && !unito.isEmpty()) {
        scrivi(Parametro(az, "Fat.FormatoRigaLiberi"), unito, Personale(az, "StRigaRifLib"), false);
    }
}
