// The footer's apportionment: the expenses whose VAT is to be apportioned, held on the pseudo
// VAT line, spread over the document's VAT lines by their taxable amounts, account by account;
// then the payment discount and the VAT again.
#include "company/CalcoliIva.h"
#include "footer/Arrotondamento.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"

#include <QHash>
#include <vector>

namespace {

// What one receiving line gets of each amount: its incidence's share, and for the last
// receiving line what the others left, so that no cent is lost or invented by the rounding of
// the shares.
class Quote {
public:
    Quote(int16_t decimali, Currency incidenza, bool ultima)
        : m_decimali(decimali), m_incidenza(incidenza), m_ultima(ultima) {}

    // The share of `totale`; `dato` counts what the earlier lines received of it.
    Currency Parte(Currency totale, Currency& dato) const {
        const Currency parte =
            m_ultima ? totale - dato
                     : Arrotondato((totale * m_incidenza).toDouble() / 100, m_decimali);
        dato += parte;
        return parte;
    }

private:
    int16_t m_decimali;
    Currency m_incidenza;
    bool m_ultima;
};

bool Pseudo(const scIva& iva) {
    return Uguale(iva.osIva, kIvaDaRipartire);
}

// The account line and its sub-line without cost centre and competence on the receiving line.
scControPCDCComp& ContoRicevente(scIva& iva, const QString& conto) {
    return iva.AssicuraCdcComp(conto, QString(), QString());
}

}  // namespace

void scCalcPiedeFat::RipartizioneSpese() {
    msFase = QStringLiteral("Ripartizione IVA spese");
    const ContestoAzienda& azienda = Azienda();
    const int16_t n = m_lavoro.numDec;
    const bool ivati = m_lavoro.prezziIvati;
    obFattEsente = true;
    QString primo;
    Currency totImponibile;
    for (const scIva& iva : m_ive.ocCollIva) {
        if (Pseudo(iva)) {
            continue;
        }
        if (!iva.obIvaEsente) {
            obFattEsente = false;
        }
        if (primo.isEmpty()) {
            primo = iva.osIva;
        }
        totImponibile += iva.odImpon;
    }
    const QString codicePseudo = QString::fromUtf16(kIvaDaRipartire);
    if (!m_ive.obEsiste(codicePseudo)) {
        return;
    }
    const scIva& ps = m_ive.ogIva(codicePseudo);

    if (obFattEsente) {
        // Every line exempt: the first takes the whole pseudo line. Its expenses go into the
        // net members, which an exempt line's taxable amount is made of in either price mode,
        // and, prices including VAT, into the VAT-inclusive ones too, which equal them there.
        scIva& f = m_ive.ogIva(primo);
        const auto sposta = [&](ImportiIva& a, const ImportiIva& da) {
            a.odSVal += da.odSVal;
            a.odSValPerSco += da.odSValPerSco;
            const Currency s1 = Arrotondato(da.odSValSpese.toDouble(), n);
            const Currency s2 = Arrotondato(da.odSValSpesePerSco.toDouble(), n);
            a.odSValSpese += s1;
            a.odSValSpesePerSco += s2;
            if (ivati) {
                a.odSValIvSpese += s1;
                a.odSValIvSpesePerSco += s2;
            }
            return s1 + s2;
        };
        f.odSpeseRipart += sposta(f, ps);
        for (const scControP& a : ps.ocCollControPte) {
            scControPCDCComp& sub = ContoRicevente(f, a.osConto);
            sposta(f.ogControp(a.osConto), a);
            sposta(sub, a);
        }
    } else {
        Currency somma, primaUltima;
        scIva* ultima = nullptr;
        for (scIva& iva : m_ive.ocCollIva) {
            if (Pseudo(iva) || iva.obIvaEsente) {
                continue;
            }
            const double quota =
                UtilDbase::Quoziente(iva.odImpon.toDouble() * 100, totImponibile.toDouble());
            iva.odIncid = Arrotondato(quota, 3);
            primaUltima = somma;
            somma += iva.odIncid;
            ultima = &iva;
        }
        // The exempt lines' part, and what the rounding left, go to the last taxable line.
        if (ultima != nullptr && Currency::daIntero(100) - somma >= Currency::daDecimillesimi(1)) {
            ultima->odIncid = Currency::daIntero(100) - primaUltima;
        }
        std::vector<scIva*> riceventi;
        for (scIva& iva : m_ive.ocCollIva) {
            if (!Pseudo(iva) && iva.odIncid > Currency()) {
                riceventi.push_back(&iva);
            }
        }
        // What the earlier lines received of each amount, by account ("" the line itself),
        // level and member.
        QHash<QString, Currency> dati;
        const CampoImporto spesa = ivati ? &ImportiIva::odSValIvSpese : &ImportiIva::odSValSpese;
        const CampoImporto spesaPerSco =
            ivati ? &ImportiIva::odSValIvSpesePerSco : &ImportiIva::odSValSpesePerSco;
        const std::pair<const char*, CampoImporto> membri[] = {
            {"SVal", &ImportiIva::odSVal},
            {"SValPerSco", &ImportiIva::odSValPerSco},
            {"Spese", spesa},
            {"SpesePerSco", spesaPerSco},
        };
        for (scIva* t : riceventi) {
            const Quote quote(n, t->odIncid, t == riceventi.back());
            // One level of the pseudo line into the same level of the receiving line; the
            // expenses' shares take their VAT on the way, prices including VAT.
            const auto ricevi = [&](ImportiIva& a, const ImportiIva& da, const QString& chiave) {
                Currency spese;
                for (const auto& [nome, membro] : membri) {
                    Currency parte = quote.Parte(da.*membro, dati[chiave + QLatin1String(nome)]);
                    if (membro == spesa || membro == spesaPerSco) {
                        spese += parte;
                        if (ivati && !t->obIvaEsente) {
                            parte += Currency::daDouble(
                                CalcImpostaIva(azienda, parte, t->odAliquota, n));
                        }
                        if (ivati) {
                            // Only the VAT-inclusive member gets the share: noted apart, so
                            // that the VAT on expenses computed again keeps it.
                            a.*(membro == spesa ? &ImportiIva::odIvSpeseRipart
                                                : &ImportiIva::odIvSpeseRipartPerSco) += parte;
                        }
                    }
                    a.*membro += parte;
                }
                return spese;
            };
            t->odSpeseRipart += ricevi(*t, ps, QString());
            for (const scControP& a : ps.ocCollControPte) {
                scControPCDCComp& sub = ContoRicevente(*t, a.osConto);
                ricevi(t->ogControp(a.osConto), a, QStringLiteral("C|") + a.osConto + u'|');
                ricevi(sub, a.ogCdcComp(QString(), QString()),
                       QStringLiteral("S|") + a.osConto + u'|');
            }
        }
    }
    m_ive.ocCollIva.Rimuovi(codicePseudo);
    CalcScontoPagam();
    CalcIva();
}
