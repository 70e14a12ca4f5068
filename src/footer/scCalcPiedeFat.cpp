// The footer calculator: reset, the order of the stages, the log and the exit.
#include "footer/scCalcPiedeFat.h"
#include "run/RegistroErrori.h"

#include "frame/ConfrontaValori.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

scCalcPiedeFat::scCalcPiedeFat() = default;
scCalcPiedeFat::~scCalcPiedeFat() = default;

// Brings the public totals, flags, the log, the VAT summary and the shared values back to empty
// before each calculation. It leaves mdTotMerceSco with only element 0, so odTotMerceSco gives 0
// for every level until CalcoloTotali sizes it.
void scCalcPiedeFat::AzzeraVarPiede() {
    m_ive.Clear();
    for (Currency* c : {&odTotMerce, &odTotEsente, &odTotEsenteAppBol, &odTotSpese, &odTotFattura,
                        &odTotPagare, &odTotImponibile, &odTotIva, &odTotBolli, &odTotImpOmaggi,
                        &odTotOmaggiNoIva, &odTotOmaggi, &odTotImpRitAcc, &odTotImpRitAccEff,
                        &odRitAcc, &odAbbuono, &odAcconto, &odScontoPag}) {
        *c = Currency();
    }
    oiNumErrori = 0;
    oiNumSconti = 0;
    obFallito = false;
    obFattEsente = false;
    obApplScontoPag = false;
    obOmaSIvaPres = false;
    obOmaTotPres = false;
    osErrori.clear();
    osGruppoBol.clear();
    osMastroBol.clear();
    osContoBol.clear();
    osScontoPag.clear();
    mdTotMerceSco.assign(1, 0.0);
    m_spese.Svuota();
    m_spesePerc.Svuota();
    m_lavoro = LavoroPiede();
}

void scCalcPiedeFat::CalcPiedeFat(int16_t& piAnno, int32_t& plNumRif, bool pbCalcRitAcc,
                                  double pdPercRitAcc, const std::optional<Variant>& pvAddBolli) {
    // Each run starts from a clean state, so one object can be reused.
    AzzeraVarPiede();
    miAnno = piAnno;
    mlNumRif = plNumRif;
    try {
        mRs = std::make_unique<GestRecordset>();
        // A false from the header or the rows ends the stages there. ParteFinale is then skipped
        // too, though the exit below still runs.
        if (LetturaTestata()) {
            LetturaBolli();
            if (LetturaDettagli(pbCalcRitAcc)) {
                LetturaSpese(pbCalcRitAcc);
                if (m_lavoro.prezziIvati) {
                    CalcIvSpese();
                }
                // When a line holds the expenses whose VAT is to be apportioned, the payment
                // discount is not calculated here.
                if (!m_ive.obEsiste(QString::fromUtf16(kIvaDaRipartire))) {
                    CalcScontoPagam();
                }
                CalcIva();
                RipartizioneSpese();
                // The nested calculation, limited to rows subject to withholding tax, works out
                // neither the withholding tax nor the stamp duty.
                if (!pbCalcRitAcc) {
                    CalcolaRitenuta(pdPercRitAcc);
                }
                CalcoloTotali();
                if (!pbCalcRitAcc && m_lavoro.bolli.presenti) {
                    CalcoloBolli(pvAddBolli ? pvAddBolli->testo()
                                            : mRs->LeggiCampo(msRsTesta, u"Bolli").testo());
                }
                ParteFinale();
            }
        }
    } catch (...) {
        // The log line carries msFase, the name of the stage that failed, which is why it is
        // written before the name is cleared below.
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        ErrPiede(errore.numero, errore.descrizione);
        obFallito = true;
    }
    // Exit: nothing of the database stays open between two calculations.
    msFase.clear();
    // The recordsets are released and the query names cleared even after a failure, so the next
    // call opens everything afresh.
    try {
        mRs.reset();
    } catch (...) {
    }
    msRsTesta.clear();
    msRsBolli.clear();
    msRsDett.clear();
    msRsSpese.clear();
}

void scCalcPiedeFat::ErrPiede(int32_t plNumErr, const QString& psTesto) {
    AggiungiRigaRegistro(
        osErrori, oiNumErrori,
        RigaErrore(plNumErr, psTesto,
                   QStringLiteral(" CalcPiedeFat (") + msFase + QStringLiteral(") ")));
}

double scCalcPiedeFat::odTotMerceSco(int16_t piIndSco) const {
    // Also guards against a level beyond the array, as before CalcoloTotali has sized it.
    if (piIndSco < 1 || piIndSco > oiNumSconti ||
        static_cast<size_t>(piIndSco) >= mdTotMerceSco.size()) {
        return 0;
    }
    return mdTotMerceSco[static_cast<size_t>(piIndSco)];
}

double scCalcPiedeFat::odSpeseScad(int16_t piNumScad) const {
    if (piNumScad < 0 || static_cast<size_t>(piNumScad) >= mdSpeseScad.size()) {
        throw Errore(ErrIndice, QStringLiteral("Scadenza %1 inesistente").arg(piNumScad));
    }
    return mdSpeseScad[static_cast<size_t>(piNumScad)];
}

void scCalcPiedeFat::odSpeseScad(int16_t piNumScad, double pdValore) {
    if (piNumScad < 0 || static_cast<size_t>(piNumScad) >= mdSpeseScad.size()) {
        throw Errore(ErrIndice, QStringLiteral("Scadenza %1 inesistente").arg(piNumScad));
    }
    mdSpeseScad[static_cast<size_t>(piNumScad)] = pdValore;
}

int16_t scCalcPiedeFat::oiSpeseScadNum() const {
    // Element 0 is no due date: the upper bound is the count.
    const int16_t ultimo = static_cast<int16_t>(mdSpeseScad.empty() ? 0 : mdSpeseScad.size() - 1);
    if (ultimo == 0) {
        return 0;
    }
    // After CalcoloTotali the array has two elements. A single due date with 0 counts as none, so
    // the result is 0 rather than 1.
    if (ultimo == 1 && ConfrontaValori(mdSpeseScad[1], 0.0, -8) == 0) {
        return 0;
    }
    return ultimo;
}
