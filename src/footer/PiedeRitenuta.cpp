// The footer's withholding tax, on a second calculation of the document restricted to the rows
// subject to it, and the pension-fund contributions of the expense rows.
#include "company/CalcoliIva.h"
#include "company/ContestoAzienda.h"
#include "footer/Arrotondamento.h"
#include "footer/scCalcPiedeFat.h"
#include "frame/ConfrontaValori.h"
#include "run/RegistroErrori.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"

void scCalcPiedeFat::CalcolaRitenuta(double pdPercRitAcc) {
    const double perc = pdPercRitAcc < 0.0
                            ? UtilDbase::Valore(mRs->LeggiCampo(msRsTesta, u"PercRitAcc"), true)
                            : pdPercRitAcc;
    msFase = QStringLiteral("Calcola ritenuta d'acconto");
    if (ConfrontaValori(perc, 0.0, -8) > 0) {
        CalcRitAcc(perc, m_lavoro.numDec);
    } else {
        odRitAcc = Currency();
        odTotImpRitAcc = Currency();
        odTotImpRitAccEff = Currency();
    }
    CassaPrevidenza(perc);
}

void scCalcPiedeFat::CalcRitAcc(double pdPercRitAcc, int16_t piNumDec) {
    scCalcPiedeFat annidato;
    // The same company: its database and parameters, not the program's.
    annidato.az = &Azienda();
    annidato.osTabTesta = osTabTesta;
    annidato.osTabDett = osTabDett;
    annidato.osTabLiv = osTabLiv;
    annidato.osTabSpese = osTabSpese;
    annidato.obErrNoDett = obErrNoDett;
    // The same kind of document: a purchase order's account is its supplier's.
    annidato.osTipoGest = osTipoGest;
    int16_t anno = miAnno;
    int32_t numero = mlNumRif;
    annidato.CalcPiedeFat(anno, numero, true, -1, std::nullopt);
    if (annidato.obFallito) {
        // No box in the middle of a calculation: its lines become notices of this one.
        AccodaAvvisi(annidato.oiNumErrori, annidato.osErrori);
        ErrPiede(0, QStringLiteral("Totali ritenuta d'acconto non aggiornati"));
        return;
    }
    odTotImpRitAcc = annidato.odTotImponibile + annidato.odTotEsente;
    odTotImpRitAccEff = odTotImpRitAcc;
    // A composite percentage replaces the effective base by its share.
    odRitAcc = Arrotondato(CalcPercCy(odTotImpRitAccEff, pdPercRitAcc, piNumDec), piNumDec);
}

void scCalcPiedeFat::AccodaAvvisi(int16_t piNumero, const QString& psTesto) {
    const QStringList righe = psTesto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& riga : righe) {
        AggiungiRigaRegistro(osErrori, oiNumErrori, riga);
    }
    // Errors the other log only counted.
    const int16_t oltre = static_cast<int16_t>(piNumero - std::min<int>(piNumero, righe.size()));
    oiNumErrori = static_cast<int16_t>(std::min<int>(INT16_MAX, oiNumErrori + oltre));
}

void scCalcPiedeFat::CassaPrevidenza(double pdPercRitAcc) {
    ouPercCassaPrev = Currency();
    ouTotCassaPrev = Currency();
    if (UtilDbase::Vuoto(osTabSpese, 8, 1, false)) {
        return;
    }
    const int16_t n = m_lavoro.numDec;
    const QString riga = osTabSpese + u'.';
    PrimaSpesa();
    GestRecordset& rs = *mRs;
    const auto testo = [&](const QString& campo) {
        return rs.LeggiCampo(msRsSpese, campo).testo();
    };
    const auto importo = [&](const QString& campo) {
        return Arrotondato(rs.LeggiCampo(msRsSpese, campo, kTipoDoppio).numero(), n);
    };
    bool trovata = false;
    bool daRipartire = false;
    for (; !rs.Eof(msRsSpese); rs.MuoviSucc(msRsSpese)) {
        if (!Uguale(testo(riga + QStringLiteral("CassaPrev")), "S")) {
            continue;
        }
        trovata = true;
        const QString conto = testo(QStringLiteral("Spese.Gruppo")) +
                              testo(QStringLiteral("Spese.Mastro")) +
                              testo(QStringLiteral("Spese.Conto"));
        const bool ripartita = Uguale(testo(QStringLiteral("Spese.AddebitoIva")), "R");
        const QString rifStampa = testo(QStringLiteral("Spese.RifStampa"));
        const QString codiceIva =
            ripartita ? QString::fromUtf16(kIvaDaRipartire) : testo(riga + QStringLiteral("Iva"));
        const Currency massimo = importo(riga + QStringLiteral("ImportoMax"));
        const Currency minimo = importo(riga + QStringLiteral("ImportoMin"));
        if (ConfrontaValori(pdPercRitAcc, 0.0, -8) <= 0) {
            // No withholding: its base is computed for the contribution.
            CalcRitAcc(pdPercRitAcc, n);
        }

        Currency contributo;
        if (Uguale(testo(QStringLiteral("Spese.TipoAddebito")), "I") && !obCassaPrevNoImpon) {
            if (SpesaFissaApplicata(m_lavoro.totMerceNetta, minimo, massimo)) {
                contributo = importo(riga + QStringLiteral("Importo"));
            }
            ouPercCassaPrev = Currency::daDouble(
                rs.LeggiCampo(msRsSpese, u"Spese.Percentuale", kTipoDoppio).numero());
        } else {
            const double perc =
                rs.LeggiCampo(msRsSpese, riga + QStringLiteral("Percentuale"), kTipoDoppio)
                    .numero();
            ouPercCassaPrev = Currency::daDouble(perc);
            contributo = LimitaSpesa(Arrotondato(odTotImpRitAcc.toDouble() * perc / 100, n), minimo,
                                     massimo);
            m_spesePerc.Funzione24(testo(riga + QStringLiteral("Riga")), true,
                                   obCassaPrevNoImpon ? Currency() : contributo);
        }
        ouTotCassaPrev += contributo;
        osCassaPrevGruppo = testo(riga + QStringLiteral("Gruppo"));
        osCassaPrevMastro = testo(riga + QStringLiteral("Mastro"));
        osCassaPrevConto = testo(riga + QStringLiteral("Conto"));
        if (obCassaPrevNoImpon) {
            // Outside the taxable amount: only deducted from the amount to pay.
            continue;
        }
        daRipartire = daRipartire || ripartita;
        scIva& iva = LineaIvaSpesa(codiceIva, ripartita, conto);
        iva.Somma(&ImportiIva::odSValSpese, conto, QString(), QString(), contributo);
        Currency perRif;
        m_spese.Funzione23(rifStampa, true, perRif);
        m_spese.Funzione24(rifStampa, true, perRif + contributo);
        odTotSpese += contributo;
    }
    if (!trovata) {
        return;
    }
    if (m_lavoro.prezziIvati) {
        CalcIvSpese();
    }
    if (daRipartire && m_ive.obEsiste(QString::fromUtf16(kIvaDaRipartire))) {
        // Contributions whose VAT is apportioned are spread like the other such expenses
        // (which ends with the VAT again).
        RipartizioneSpese();
    } else {
        CalcIva();
    }
    msFase = QStringLiteral("Calcola ritenuta d'acconto");
}
