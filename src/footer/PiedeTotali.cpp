// The footer's totals: goods (also after each discount level), taxable, exempt, VAT, gifts and
// the document total, from the VAT summary as the VAT calculation left it.
#include "company/CalcoliIva.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/values/ConfrontaTesti.h"

#include <algorithm>

void scCalcPiedeFat::CalcoloTotali() {
    msFase = QStringLiteral("Calcolo totali");
    const ContestoAzienda& azienda = Azienda();
    const int16_t d = m_lavoro.numDec;
    const bool ivati = m_lavoro.prezziIvati;
    odTotMerce = Currency();
    odTotEsente = Currency();
    odTotEsenteAppBol = Currency();
    odTotImponibile = Currency();
    odTotImpOmaggi = Currency();
    oiNumSconti = 0;
    for (const scIva& iva : m_ive.ocCollIva) {
        oiNumSconti = std::max(oiNumSconti, iva.oiNumSconti());
    }
    mdTotMerceSco.assign(static_cast<size_t>(oiNumSconti) + 1, 0.0);

    for (const scIva& iva : m_ive.ocCollIva) {
        const auto netto = [&](Currency valore) {
            return ivati ? Currency::daDouble(ScorporaIva(azienda, valore, iva.odAliquota, d))
                         : valore;
        };
        const auto nettoSco = [&](double valore) {
            return ivati ? ScorporaIva(azienda, valore, iva.odAliquota, d) : valore;
        };
        odTotMerce += netto(iva.odMerce);
        const int16_t livelli = iva.oiNumSconti();
        for (int16_t k = 1; k <= oiNumSconti; ++k) {
            // A line with fewer levels brings its value after its last one to the deeper ones.
            mdTotMerceSco[static_cast<size_t>(k)] +=
                nettoSco(iva.odMerceSco(k <= livelli ? k : livelli));
        }
        const Currency omaggi =
            netto(iva.odSValOmaggio + iva.odSValOmaggioPerSco - iva.odScoPagamOmaggio);
        odTotOmaggi += omaggi + iva.odImpOmaggioT + iva.odIvaOmaggioT;
        odTotOmaggiNoIva += omaggi + iva.odImpOmaggioT;
        if (iva.obIvaEsente) {
            odTotEsente += iva.odImpon;
            if (!Uguale(iva.osApplBolloEse, "N")) {
                odTotEsenteAppBol += iva.odImpon;
            }
            odTotIva += iva.odImpos;
        } else {
            odTotImpOmaggi += omaggi;
            odTotImponibile += iva.odImpon;
        }
    }
    odTotFattura = odTotImponibile + odTotIva + odTotEsente;

    // The stamp-duty results start afresh (one due date of 0: none); the stamp-duty stage
    // fills them.
    odTotBolli = Currency();
    odTotBolliScad = 0;
    mdSpeseScad.assign(2, 0.0);
    obBolliEsenti = true;
}
