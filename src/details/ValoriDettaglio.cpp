// The second half of a target detail row: its value in the quote's currency with the lire and
// euro twins, VAT, accounts, commissions, provenance or contract by the target's kind, notes,
// competence and the rest copied from the quote row.
#include "details/DettagliEvasione.h"

#include "company/ContestoAzienda.h"
#include "company/ConversioneValute.h"
#include "company/Sconti.h"
#include "frame/Transazioni.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/NomeQualificato.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"

// The discount text is turned into one equivalent discount and the row amount is computed from the
// unit price and quantity. That amount is then rounded through UtilDbase::Arrotonda with piNumDec.
Currency ValoreRigaParziale(const Variant& pvValUnitario, const QString& psScontoTot,
                            Currency puQta, bool pbArrUnit, int16_t piNumDecGest, int16_t piNumDec,
                            bool* pbScontoErrato) {
    bool errato = false;
    const double sconto = CalcScontoEquivalente(psScontoTot, &errato, 0, 6);
    // pbScontoErrato is optional. A blank discount is never reported as wrong, even when the
    // parser flags it.
    if (pbScontoErrato) {
        *pbScontoErrato = errato && !psScontoTot.trimmed().isEmpty();
    }
    const Currency valore = Currency::daDouble(
        CalcImportoRiga(pvValUnitario, Variant(puQta), Variant(sconto), pbArrUnit, piNumDecGest));
    return Currency::daDouble(UtilDbase::Arrotonda(valore.toDouble(), u"A", 1, -piNumDec));
}

// For example, "A" gives "N". "E" gives "S" when the company setting is "S", and "A" otherwise.
// Any other flag gives nullopt, and the caller then leaves the field as already written.
std::optional<QString> FlagNotaStampa(const QString& psFlagPre, const QString& psNotaSoSot) {
    if (Uguale(psFlagPre, "N") || Uguale(psFlagPre, "A")) {
        return QStringLiteral("N");
    }
    if (Uguale(psFlagPre, "S") || Uguale(psFlagPre, "E")) {
        return Uguale(psNotaSoSot, "S") ? QStringLiteral("S") : QStringLiteral("A");
    }
    return std::nullopt;
}

// The full quantity keeps the quote's stored amounts. A partial one recomputes them from the
// target row's unit price and ScontoTot, which ScriviArticoloRiga writes. The lire and euro twins
// always follow the target header's rate.
DettagliEvasione::Importi DettagliEvasione::ImportiConsegna(
    scEvaPrev& e, ValoriDett& v, Currency puQtaEvadere, Currency puQtaRiga,
    const Variant& pvValUnitario, const Variant& pvValTotale, const Variant& pvValLire,
    const Variant& pvValEuro, const QString& psRiga) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    Importi r;
    // The twins of a value at the target header's rate.
    const Variant cambioDoc = recs.LeggiCampo(s.msKeyTesDoc, u"Cambio");
    // Fills r.valLire and r.valEuro. The value in the currency itself is not used.
    const auto converti = [&](Currency valore) {
        Variant inMoneta;
        ConvertiValori(Azienda(e), Variant(valore), cambioDoc,
                       recs.LeggiCampo(s.msKeyPre, u"Monete.Operatore").testo(),
                       recs.LeggiCampo(s.msKeyPre, u"Monete.Moneta"), r.valLire, r.valEuro,
                       inMoneta, true, true, true);
    };

    if (puQtaEvadere == puQtaRiga) {
        r.valTotale = pvValTotale;
        // Stored twins are reused only when the target rate equals the quote's rate, compared
        // through UtilDbase::Valore.
        if (UtilDbase::Valore(cambioDoc) !=
            UtilDbase::Valore(recs.LeggiCampo(s.msKeyPre, u"PreVenTest.Cambio"))) {
            converti(pvValTotale.valuta());
        } else {
            r.valLire = pvValLire;
            r.valEuro = pvValEuro;
        }
        return r;
    }
    const QString sconto = recs.LeggiCampo(msKeyDocDett, u"ScontoTot").testo();
    bool errato = false;
    const Currency valore =
        ValoreRigaParziale(pvValUnitario, sconto, puQtaEvadere, Azienda(e).gbArrUnitIntermedio,
                           v.numDecGest, v.numDec, &errato);
    // The message is logged at most once per ValoriDett, because scontoSegnalato stays set for the
    // later rows.
    if (errato && !v.scontoSegnalato) {
        // The row goes on at its undiscounted value: whoever reads the log sees it.
        v.scontoSegnalato = true;
        AggiungiErrore(
            e, 0,
            QStringLiteral("Sconto \"%1\" non valido nella riga %2 del preventivo "
                           "%3/%4: valore della riga calcolato senza sconto")
                .arg(sconto, psRiga, recs.LeggiCampo(msKeyDett, u"PreVenDett.NumRif").testo(),
                     recs.LeggiCampo(msKeyDett, u"PreVenDett.Anno").testo()));
    }
    converti(valore);
    r.valTotale = valore;
    return r;
}

void DettagliEvasione::ScriviValoriRiga(scEvaPrev& e, ValoriDett& v) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    const auto leggi = [&](QStringView campo) {
        return recs.ValoreCampo(msKeyDett, NomeQualificato(u"PreVenDett", campo));
    };
    const auto scrivi = [&](QStringView campo, const Variant& valore) {
        recs.ScriviCampo(msKeyDocDett, campo, valore);
    };
    const auto copia = [&](QStringView campo) { scrivi(campo, leggi(campo)); };

    // Rule 1: the row value and its twins.
    const Importi imp = ImportiConsegna(
        e, v, v.uQtaEvadere, v.uQtaRiga, recs.LeggiCampo(msKeyDocDett, u"ValUnitario"),
        leggi(u"ValTotale"), leggi(u"ValLire"), leggi(u"ValEuro"), leggi(u"RigLiv").testo());
    scrivi(u"ValTotale", imp.valTotale);
    v.vValLire = imp.valLire;
    v.vValEuro = imp.valEuro;
    scrivi(u"ValLire", v.vValLire);
    scrivi(u"ValEuro", v.vValEuro);

    for (const char16_t* campo : {u"Iva", u"GruppoVen", u"MastroVen", u"ContoVen", u"Omaggio",
                                  u"PercProvv1", u"PercProvv2"}) {
        copia(campo);
    }
    // Rule 2: provenance for orders, contract for invoices and delivery notes.
    const bool fattura = Uguale(e.osDocEvaTipo, "F");
    const bool ordine = Uguale(e.osDocEvaTipo, "O");
    if (!fattura && !Uguale(e.osDocEvaTipo, "B")) {
        scrivi(u"TipoProv", QStringLiteral("P"));
        scrivi(u"FattDocumentoProv", recs.ValoreCampo(s.msKeyPre, u"PreVenTest.FattDocumento"));
        scrivi(u"AnnoRifProv", leggi(u"Anno"));
        scrivi(u"NumRifProv", leggi(u"NumRif"));
        scrivi(u"RigaRifProv", leggi(u"RigLiv"));
    }
    if (!ordine) {
        scrivi(u"Contratto", recs.ValoreCampo(s.msKeyPre, u"PreVenTest.Contratto"));
    }
    for (const char16_t* campo : {u"Lunghezza", u"Larghezza", u"Altezza"}) {
        copia(campo);
    }
    // Copies DescPers1 through DescPers10.
    for (int n = 1; n <= 10; ++n) {
        copia(QStringLiteral("DescPers%1").arg(n));
    }
    if (fattura) {
        scrivi(u"Riepilogativa", QStringLiteral("N"));
    }
    // Rule 3: the notes' print flags.
    for (const char16_t* campo : {u"NotaSopraStamp", u"NotaSottoStamp"}) {
        // The company setting is read again for each of the two flags. A nullopt leaves the field
        // unwritten here.
        const std::optional<QString> flag = FlagNotaStampa(
            leggi(campo).testo(), Azienda(e)
                                      .LeggiPersonal(QStringLiteral("EvasionePrev"),
                                                     QStringLiteral("NotaSoSotAttEEva"), QString())
                                      .testo());
        if (flag) {
            scrivi(campo, *flag);
        }
    }
    copia(u"NotaSopra");
    copia(u"NotaSotto");
    copia(u"CompGiornMens");
    // Competence dates go through ScriviCampoData instead of the plain copy.
    ScriviCampoData(recs, msKeyDocDett, QStringLiteral("DataCompDa"), leggi(u"DataCompDa"));
    ScriviCampoData(recs, msKeyDocDett, QStringLiteral("DataCompA"), leggi(u"DataCompA"));
    copia(u"CentroDiCosto");
    copia(u"BeneUsato");
    copia(u"SoggRitAcc");

    // Rule 4: which target row this quote row became.
    v.lRigLivPre = leggi(u"RigLiv").intero();
    if (v.lRigLivPre < 0) {
        SollevaErrore(ErrIndice, QStringLiteral("EvadoPreDett"));
    }
    if (static_cast<int32_t>(v.avRigLivDoc.size()) <= v.lRigLivPre) {
        v.avRigLivDoc.resize(static_cast<size_t>(v.lRigLivPre) + 1, 0);
    }
    v.avRigLivDoc[static_cast<size_t>(v.lRigLivPre)] = v.lRigLiv;
}
