// The footer's last stages: the stamp duty (on exempt invoices, on bills of exchange and bank
// receipts) with its VAT line, and the amount to pay.
#include "company/ContestoAzienda.h"
#include "footer/ScadUtil.h"
#include "footer/scCalcPiedeFat.h"
#include "frame/ConfrontaValori.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/ConfrontaTesti.h"

namespace {

// a <= b x n, exactly: the bracket limits are compared without rounding on the way.
bool NonOltre(Currency a, Currency b, int64_t n) {
    // Compared in 128 bits on the raw values, so a limit times the due-date count cannot wrap.
    // Example: a = 250, b = 100, n = 3 gives 250 <= 300, within.
    return static_cast<__int128>(a.decimillesimi()) <= static_cast<__int128>(b.decimillesimi()) * n;
}

}  // namespace

// Opens the stamp code's TabIva row into msRsBolli, which RigaIvaBolli reads later. Expects
// msRsTesta open on the document head and the invoice total, rebate, deposit, gifts and
// withholding already final, since the instrument stamp is figured on them.
void scCalcPiedeFat::CalcoloBolli(const QString& psBolli) {
    GestRecordset& rs = *mRs;
    const ParametriBolli& b = m_lavoro.bolli;
    // The VAT code actually used for the stamp, whichever source gave it.
    msRsBolli = rs.ApriRs(
        Azienda().db, QString(),
        QStringLiteral("Select * From TabIva Where TabIva.Iva = ") + UtilDbase::FormattaSql(b.iva),
        false, kRsSoloLettura);
    // A code already in the summary gives its own TipoIva, else the TabIva row does; the flag also
    // sends stamps into odTotEsente.
    obBolliEsenti =
        TipoIvaEsente(m_ive.obEsiste(b.iva) ? m_ive.ogIva(b.iva).osTipoIva
                                            : rs.LeggiCampo(msRsBolli, u"TipoIva").testo());

    msFase = QStringLiteral("Calcolo Bolli");
    const bool bolli = Uguale(psBolli, "S");
    // A "-" document gets the exempt-invoice stamp reversed; the instrument stamp needs "+", so
    // such a document gets none.
    const bool storno = Uguale(rs.LeggiCampo(msRsTesta, u"FattDocumenti.Segno").testo(), "-");
    const auto aggiungi = [this](Currency s) {
        odTotBolli += s;
        odTotFattura += s;
        if (obBolliEsenti) {
            odTotEsente += s;
        }
    };

    // The stamp on an invoice exempt from VAT.
    if (bolli && odTotEsenteAppBol > Currency() && odTotEsenteAppBol > b.soglia &&
        !Uguale(Azienda().Host().LeggiParametro(QStringLiteral("Fat.Onlus")).testo(), "S")) {
        // Needs a positive exempt amount subject to stamp above the threshold, and no Fat.Onlus
        // parameter set to "S".
        aggiungi(storno ? -b.esente : b.esente);
    }

    // The stamp on the payment instruments.
    if (bolli && Uguale(rs.LeggiCampo(msRsTesta, u"FattDocumenti.Segno").testo(), "+") &&
        Uguale(rs.LeggiCampo(msRsTesta, u"PagTipi.AddBolli").testo(), "S")) {
        // As ParteFinale figures it, but already holding the exempt-invoice stamp added above.
        Currency daPagare = odTotFattura - odAbbuono - odAcconto - odTotOmaggi - odRitAcc;
        if (obCassaPrevNoImpon) {
            daPagare -= ouTotCassaPrev;
        }
        // No due date counts as one (so does a count below it, which no payment means).
        const int64_t n =
            std::max<int64_t>(1, UtilDbase::Intero(rs.LeggiCampo(msRsTesta, u"Pagamenti.NumScad")));
        const Currency scadenze = Currency::daIntero(n);
        const QString& effetto = m_lavoro.tipoEffetto;
        if (effetto == u"3" && b.daSpesa) {
            BolliScadenze(daPagare);
        } else if (effetto == u"3") {
            // Per mille of one instalment, rounded by step, raised to importi[2] when below it,
            // then charged once per due date. Example: 1,200 over n = 3 at 1.5 gives 400 x 1.5 /
            // 1000 = 0.60; with importi[2] = 1.00, 3.00 is added.
            Currency s = Currency::daDouble(daPagare.toDouble() / static_cast<double>(n) *
                                            b.perc.toDouble() / 1000);
            s = Currency::daDouble(UtilDbase::Arrotonda(s, u"S", b.arrotonda.toDouble()));
            if (s < b.importi[2]) {
                s = b.importi[2];
            }
            aggiungi(s * scadenze);
        } else if (effetto == u"1") {
            // Takes the first bracket whose stamp on every due date, added to the amount, stays
            // within its limit times n; when none fits, bracket 5. Example: 1,000, n = 2,
            // importi[1] = 2, limiti[1] = 500: 1,004 > 1,000, so on to bracket 2.
            size_t fascia = 5;
            for (size_t i = 1; i <= 5; ++i) {
                if (NonOltre(daPagare + b.importi[i] * scadenze, b.limiti[i], n)) {
                    fascia = i;
                    break;
                }
            }
            aggiungi(b.importi[fascia] * scadenze);
        }
    }

    if (ConfrontaValori(odTotBolli, 0.0, -8) != 0) {
        RigaIvaBolli();
    }
}

// Gives CalcolaScadenze the amount without VAT and the VAT apart, with the stamp parameters; the
// per-date stamps come back 1-based in sc.bolli.
void scCalcPiedeFat::BolliScadenze(Currency pdDaPagare) {
    GestRecordset& rs = *mRs;
    const ParametriBolli& b = m_lavoro.bolli;
    const auto testo = [&](const char* campo) {
        return rs.LeggiCampo(msRsTesta, QString::fromLatin1(campo)).testo();
    };
    BolloScadenze bollo;
    bollo.perc = b.perc;
    bollo.passo = b.arrotonda;
    bollo.modo = b.modoArrotonda;
    bollo.minimo = b.minimo;
    bollo.massimo = b.massimo;
    const Scadenze sc = CalcolaScadenze(Azienda(), rs.LeggiCampo(msRsTesta, u"DataRif").data(),
                                        (pdDaPagare - odTotIva).toDouble(), odTotIva.toDouble(),
                                        testo("Pagamento"), testo("GruppoCli"), testo("MastroCli"),
                                        testo("ContoCli"), m_lavoro.numDec, bollo);
    if (sc.numErrori > 0) {
        // Nothing shows the due dates' trail: it goes into the log as notices, and the
        // document has no stamp per due date.
        AccodaAvvisi(sc.numErrori, sc.errori);
        return;
    }
    if (sc.numScad < 1) {
        return;
    }
    // Rebuilt 1-based like sc.bolli, slot 0 left at zero; left as it was on errors or with no due
    // dates.
    mdSpeseScad.assign(static_cast<size_t>(sc.numScad) + 1, 0.0);
    for (int16_t k = 1; k <= sc.numScad; ++k) {
        mdSpeseScad[static_cast<size_t>(k)] = sc.bolli[static_cast<size_t>(k)];
        odTotBolliScad += sc.bolli[static_cast<size_t>(k)];
    }
    const Currency totale = Currency::daDouble(odTotBolliScad);
    odTotBolli += totale;
    odTotFattura += totale;
    if (obBolliEsenti) {
        odTotEsente += totale;
    }
}

// Builds a missing line from msRsBolli, so it must follow CalcoloBolli. The stamp total goes on
// b.conto without cost centre or competence, as value and taxable amount, added to whatever the
// rows already put on that line.
void scCalcPiedeFat::RigaIvaBolli() {
    GestRecordset& rs = *mRs;
    const ParametriBolli& b = m_lavoro.bolli;
    if (!m_ive.obEsiste(b.iva)) {
        const auto testo = [&](const char* campo) {
            return rs.LeggiCampo(msRsBolli, QString::fromLatin1(campo)).testo();
        };
        scIva& nuova = m_ive.AddIva(b.iva);
        nuova.osDescrizione = testo("DescrizioneBreve");
        nuova.osDescrLunga = testo("Descrizione");
        nuova.osDescrMemo = testo("DescrMemo");
        nuova.odAliquota =
            Currency::daDouble(rs.LeggiCampo(msRsBolli, u"Aliquota", kTipoDoppio).numero());
        nuova.osTipoIva = testo("TipoIva");
        nuova.osApplBolloEse = testo("ApplBolloEse");
        nuova.obIvaEsente = obBolliEsenti;
    }
    scIva& iva = m_ive.ogIva(b.iva);
    iva.AssicuraCdcComp(b.conto, QString(), QString());
    iva.Somma(&ImportiIva::odSVal, b.conto, QString(), QString(), odTotBolli);
    iva.Somma(&ImportiIva::odImpon, b.conto, QString(), QString(), odTotBolli);
    iva.obIvaBolli = true;
}

// Runs after the stamps, so they are in the invoice total; the subtractions match CalcoloBolli's
// stamp base.
void scCalcPiedeFat::ParteFinale() {
    msFase = QStringLiteral("Parte finale");
    odTotPagare = odTotFattura - odAbbuono - odAcconto - odTotOmaggi - odRitAcc;
    if (obCassaPrevNoImpon) {
        odTotPagare -= ouTotCassaPrev;
    }
}
