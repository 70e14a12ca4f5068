// The grouping fields: the header values that decide whether two quotes may share a document.
#include "run/scEvaPrev.h"

#include "suite/db/GestRecordset.h"
#include "suite/values/ConfrontaTesti.h"

// Fills mrCampiNew with the grouping values of the header in the current record of psRid, every
// one read as text.
void scEvaPrev::CampiRotLeggi(GestRecordset& pgRecs, const QString& psRid) {
    // Reads PreVenTest.<colonna> from the current record and turns it into text.
    const auto leggi = [&](const char* colonna) {
        return pgRecs.LeggiCampo(psRid, QStringLiteral("PreVenTest.") + QLatin1String(colonna))
            .testo();
    };
    CampiRottura& n = mrCampiNew;
    n.GruppoCli = leggi("GruppoCli");
    n.MastroCli = leggi("MastroCli");
    n.ContoCli = leggi("ContoCli");
    n.MagazzProv = leggi("MagazzProv");
    // With split payment the document never suspends VAT, whatever the quote says.
    n.IvaSosp = oiSplitPay == 2 ? QStringLiteral("N") : leggi("IvaSosp");
    n.PrezziIvati = leggi("PrezziIvati");
    n.Iva = leggi("Iva");
    n.Pagamento = leggi("Pagamento");
    n.ScontoPag = leggi("ScontoPag");
    n.Banca = leggi("Banca");
    n.IndSped = leggi("IndSped");
    // Company name and shipping address are joined into one value, so a change in either one
    // breaks the group.
    n.RagSocIndirizzoSped = leggi("RagSoc") + leggi("IndirizzoSped");
    n.Vettore = leggi("Vettore");
    n.Resa = leggi("Resa");
    n.Agente1 = leggi("Agente1");
    n.Agente2 = leggi("Agente2");
    n.Moneta = leggi("Moneta");
    n.Lingua = leggi("Lingua");
    n.MagazzDest = leggi("MagazzDest");
    n.RagOrd = leggi("RagOrd");
    n.Contratto = leggi("Contratto");
    n.CIG = leggi("CIG");
    n.CUP = leggi("CUP");
    n.ScoPagSuDett = leggi("ScoPagSuDett");
    // A Null declaration of intent is stored as an empty QString. Any other value is kept as its
    // text.
    const Variant dicIntenti =
        pgRecs.ValoreCampo(psRid, QStringLiteral("PreVenTest.PdcDicIntenti"));
    n.PdcDicIntenti = dicIntenti.isNull() ? QString() : leggi("PdcDicIntenti");
}

// CampiRotDiversi always compares against the values last copied here. Until this is called,
// mrCampiOld keeps whatever it held before.
void scEvaPrev::CampiRotNew2Old() {
    mrCampiOld = mrCampiNew;
}

// True when the header read last cannot share a document with the previous one. Either a grouping
// field differs, or its RagOrd rules out sharing.
bool scEvaPrev::CampiRotDiversi() const {
    const CampiRottura& n = mrCampiNew;
    const CampiRottura& o = mrCampiOld;
    // Every field but the contract, without regard to case.
    const QString CampiRottura::*campi[] = {
        &CampiRottura::GruppoCli,  &CampiRottura::MastroCli,    &CampiRottura::ContoCli,
        &CampiRottura::MagazzProv, &CampiRottura::IvaSosp,      &CampiRottura::PrezziIvati,
        &CampiRottura::Iva,        &CampiRottura::Pagamento,    &CampiRottura::ScontoPag,
        &CampiRottura::Banca,      &CampiRottura::IndSped,      &CampiRottura::RagSocIndirizzoSped,
        &CampiRottura::Vettore,    &CampiRottura::Resa,         &CampiRottura::Agente1,
        &CampiRottura::Agente2,    &CampiRottura::Moneta,       &CampiRottura::Lingua,
        &CampiRottura::MagazzDest, &CampiRottura::RagOrd,       &CampiRottura::CIG,
        &CampiRottura::CUP,        &CampiRottura::ScoPagSuDett, &CampiRottura::PdcDicIntenti,
    };
    // Stops at the first differing field. Equal fields fall through to the RagOrd checks.
    for (const auto campo : campi) {
        if (!Uguale(n.*campo, o.*campo)) {
            return true;
        }
    }
    // A quote in mode "N" never shares a document; in mode "C" only with its own contract.
    if (Uguale(n.RagOrd, QStringLiteral("N"))) {
        return true;
    }
    // Example: both headers in mode "C" with contracts X1 and X2 gives true. A mode other than "C"
    // or "N" ignores the contract entirely.
    return Uguale(n.RagOrd, QStringLiteral("C")) && !Uguale(n.Contratto, o.Contratto);
}
