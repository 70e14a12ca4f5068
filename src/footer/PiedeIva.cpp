// The footer's payment discount and VAT: the discount amounts on the summary, the VAT on the
// expenses of documents whose prices include VAT, the taxable amount and VAT of every line,
// account line and sub-line, settled so that the accounts add up to their line.
#include "company/CalcoliIva.h"
#include "company/ContestoAzienda.h"
#include "company/Sconti.h"
#include "footer/scCalcPiedeFat.h"
#include "frame/ConfrontaValori.h"
#include "suite/db/UtilDbase.h"

namespace {

Currency Amt(double valore) {
    return Currency::daDouble(valore);
}

// The sub-line on which the expense stage books expenses (no cost centre, no competence);
// nullptr when the account has none.
scControPCDCComp* SottoSpese(scControP& cp) {
    return cp.obCdcCompEsiste(QString(), QString()) ? &cp.ogCdcComp(QString(), QString()) : nullptr;
}

// The VAT-inclusive expense members of one level, from its own net members.
// The apportioned shares already carry their VAT: they are kept as they are.
void IvaSpese(const ContestoAzienda& az, ImportiIva& x, const scIva& iva, int16_t n) {
    if (iva.obIvaEsente) {
        x.odSValIvSpese = x.odSValSpese + x.odIvSpeseRipart;
        x.odSValIvSpesePerSco = x.odSValSpesePerSco + x.odIvSpeseRipartPerSco;
        return;
    }
    x.odSValIvSpese = x.odSValSpese + Amt(CalcImpostaIva(az, x.odSValSpese, iva.odAliquota, n)) +
                      x.odIvSpeseRipart;
    x.odSValIvSpesePerSco = x.odSValSpesePerSco +
                            Amt(CalcImpostaIva(az, x.odSValSpesePerSco, iva.odAliquota, n)) +
                            x.odIvSpeseRipartPerSco;
}

// Taxable amount, VAT, their total and the two parts of the whole gifts of one level, from its
// accumulated members, with its VAT line's rate and exemption. True when, prices including
// VAT, the extracted VAT differs from the VAT of the extracted taxable amount.
bool ImponibileEImposta(const ContestoAzienda& az, ImportiIva& x, const scIva& iva, bool ivati,
                        int16_t n) {
    const Currency base = x.odSVal + (x.odSValPerSco - x.odScoPagam) + x.odSValOmaggio +
                          (x.odSValOmaggioPerSco - x.odScoPagamOmaggio) + x.odSValOmaggioT;
    const Currency netta = base + x.odSValSpese + (x.odSValSpesePerSco - x.odScoPagamSpese);
    const Currency lorda = base + x.odSValIvSpese + (x.odSValIvSpesePerSco - x.odScoPagamSpese);
    const Currency& r = iva.odAliquota;
    if (iva.obIvaEsente) {
        x.odImpon = netta;
        x.odImpos = Currency();
        x.odTotImpoImpos = netta;
        x.odImpOmaggioT = x.odSValOmaggioT;
        x.odIvaOmaggioT = Currency();
        return false;
    }
    if (ivati) {
        x.odTotImpoImpos = lorda;
        x.odImpon = Amt(ScorporaIva(az, lorda, r, n));
        x.odImpos = x.odTotImpoImpos - x.odImpon;
        x.odImpOmaggioT = Amt(ScorporaIva(az, x.odSValOmaggioT, r, n));
        x.odIvaOmaggioT = x.odSValOmaggioT - x.odImpOmaggioT;
        return ConfrontaValori(CalcImpostaIva(az, x.odImpon, r, n), x.odImpos, -8) != 0;
    }
    x.odImpon = netta;
    x.odImpos = Amt(CalcImpostaIva(az, x.odImpon, r, n));
    x.odTotImpoImpos = x.odImpon + x.odImpos;
    x.odIvaOmaggioT = Amt(CalcImpostaIva(az, x.odSValOmaggioT, r, n));
    x.odImpOmaggioT = x.odSValOmaggioT;
    return false;
}

}  // namespace

void scCalcPiedeFat::CalcIvSpese() {
    const ContestoAzienda& azienda = Azienda();
    const int16_t n = m_lavoro.numDec;
    for (scIva& iva : m_ive.ocCollIva) {
        IvaSpese(azienda, iva, iva, n);
        for (scControP& cp : iva.ocCollControPte) {
            IvaSpese(azienda, cp, iva, n);
            if (scControPCDCComp* sub = SottoSpese(cp)) {
                IvaSpese(azienda, *sub, iva, n);
            }
        }
    }
}

void scCalcPiedeFat::CalcScontoPagam() {
    obApplScontoPag = false;
    if (odScontoPag == Currency() || m_lavoro.scoPagSuDett) {
        return;
    }
    msFase = QStringLiteral("Calcolo sconto pagamento");
    const int16_t n = m_lavoro.numDec;
    // The discount absorbs the rounding of the discounted value.
    const auto sconto = [&](Currency valore) {
        return valore - Amt(ApplicaSconto(valore, odScontoPag, n, true));
    };
    const auto merce = [&](ImportiIva& x) {
        x.odScoPagam = sconto(x.odSValPerSco);
        x.odScoPagamOmaggio = sconto(x.odSValOmaggioPerSco);
    };
    const CampoImporto baseSpese =
        m_lavoro.prezziIvati ? &ImportiIva::odSValIvSpesePerSco : &ImportiIva::odSValSpesePerSco;
    const auto spese = [&](ImportiIva& x) { x.odScoPagamSpese = sconto(x.*baseSpese); };
    for (scIva& iva : m_ive.ocCollIva) {
        if (iva.odSValPerSco > Currency()) {
            obApplScontoPag = true;
            merce(iva);
            for (scControP& cp : iva.ocCollControPte) {
                merce(cp);
                for (scControPCDCComp& sub : cp.ocCdcCompetenza) {
                    merce(sub);
                }
            }
        }
        // Prices including VAT, an apportioned expense's share is only in the VAT-inclusive
        // member (noted apart): it is subject to the discount as much as the line's own.
        const Currency ripartite = m_lavoro.prezziIvati ? iva.odIvSpeseRipartPerSco : Currency();
        if (iva.odSValSpesePerSco + ripartite > Currency()) {
            obApplScontoPag = true;
            spese(iva);
            for (scControP& cp : iva.ocCollControPte) {
                spese(cp);
                if (scControPCDCComp* sub = SottoSpese(cp)) {
                    spese(*sub);
                }
            }
        }
    }
}

void scCalcPiedeFat::CalcIva() {
    msFase = QStringLiteral("Calcolo IVA");
    const ContestoAzienda& azienda = Azienda();
    odTotIva = Currency();
    const int16_t n = m_lavoro.numDec;
    const bool ivati = m_lavoro.prezziIvati;
    const auto somma = [n](Currency a, Currency b) {
        return Amt(UtilDbase::Arrotonda((a + b).toDouble(), u"A", 1, -n));
    };
    for (scIva& iva : m_ive.ocCollIva) {
        iva.obForzato = ImponibileEImposta(azienda, iva, iva, ivati, n);
        if (!iva.obIvaEsente) {
            odTotIva += iva.odImpos;
        }
        iva.odBaseScoPagam = iva.odSValPerSco + iva.odSValOmaggioPerSco +
                             (ivati ? iva.odSValIvSpesePerSco : iva.odSValSpesePerSco);
        iva.odTotScoPagam = iva.odScoPagam + iva.odScoPagamOmaggio + iva.odScoPagamSpese;

        // Account lines: rounded sums of their sub-lines.
        Currency t1, t2, p1, p2;
        scControP* ultimo = nullptr;
        for (scControP& cp : iva.ocCollControPte) {
            Currency impon, impos, totale, ivaOmaggi, impOmaggi;
            for (scControPCDCComp& sub : cp.ocCdcCompetenza) {
                ImponibileEImposta(azienda, sub, iva, ivati, n);
                impon = somma(impon, sub.odImpon);
                impos = somma(impos, sub.odImpos);
                totale = somma(totale, sub.odTotImpoImpos);
                ivaOmaggi = somma(ivaOmaggi, sub.odIvaOmaggioT);
                impOmaggi = somma(impOmaggi, sub.odImpOmaggioT);
            }
            cp.odImpon = impon;
            cp.odImpos = impos;
            cp.odTotImpoImpos = totale;
            cp.odIvaOmaggioT = ivaOmaggi;
            cp.odImpOmaggioT = impOmaggi;
            p1 = t1;
            p2 = t2;
            t1 += cp.odImpon;
            t2 += cp.odImpos;
            ultimo = &cp;
        }
        if (ultimo == nullptr) {
            continue;
        }
        // The last account line, and one of its sub-lines, take what the accounts' rounding
        // left over, so that the accounts add up to their line.
        Currency d1, d2;
        if (t1 != iva.odImpon) {
            d1 = t1 - iva.odImpon;
            ultimo->odImpon = iva.odImpon - p1;
        }
        if (t2 != iva.odImpos) {
            d2 = t2 - iva.odImpos;
            ultimo->odImpos = iva.odImpos - p2;
        }
        if ((d1 != Currency() || d2 != Currency()) && ultimo->ocCdcCompetenza.Conta() > 0) {
            scControPCDCComp* prende = &ultimo->ocCdcCompetenza[0];
            for (scControPCDCComp& sub : ultimo->ocCdcCompetenza) {
                if (ConfrontaValori(sub.odImpon - d1, 0.0, -8) >= 0 &&
                    ConfrontaValori(sub.odImpos - d2, 0.0, -8) >= 0) {
                    prende = &sub;
                    break;
                }
            }
            prende->odImpon -= d1;
            prende->odImpos -= d2;
        }
    }
}
