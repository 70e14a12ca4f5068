// Due dates of a document: instalments by the payment terms, their dates out of the customer's
// excluded months, and the stamp of each.
#include "footer/ScadUtil.h"
#include "run/RegistroErrori.h"

#include "company/ContestoAzienda.h"
#include "frame/ConfrontaValori.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/ErroreCorrente.h"

namespace {

// A date composed of a year, a month and a day that may run past either end of the month.
Data Componi(int anno, int mese, int giorno) {
    // Starting from day 1 and adding giorno - 1 days lets the day spill into the next month. For
    // example, Componi(2023, 2, 31) counts 30 days from 1 February and gives 3 March.
    return Data::daQDate(QDate(anno, mese, 1).addDays(giorno - 1));
}

Data PiuMesi(const Data& d, int mesi) {
    // QDate::addMonths keeps the day where it can and otherwise takes the month's last day. So 31
    // January plus one month is the end of February.
    return Data::daQDate(d.qdate().addMonths(mesi));
}

// Holds the payment-terms fields that CalcolaScadenze fills, the result under construction and the
// running base date. Dimensiona must size the result before Passo or Ripartisci write into it by
// index. Inizia must run after inizio is set and before the first Passo.
class Calcolo {
public:
    Calcolo(int16_t numDec, const BolloScadenze& bollo) : m_numDec(numDec), m_bollo(bollo) {}

    void Errore(int numero, const QString& testo) {
        AggiungiRigaRegistro(risultato.errori, risultato.numErrori,
                             RigaErrore(numero, testo, QStringLiteral("Calcolo scadenze")));
    }

    // Every instalment amount goes through this rounding, at the document's decimals, so equal
    // shares and the remainder are all at that precision.
    double Arrotondato(double v) const { return UtilDbase::Arrotonda(v, u"A", 1, -m_numDec); }

    // The percentage of importo, rounded by the stamp's own mode and step, then bounded. With a
    // perc of 0 the stamp is 0, unless a minimum is set: then the stamp is the minimum.
    double Bollo(double importo) const {
        const double r = UtilDbase::Arrotonda(importo * m_bollo.perc.toDouble() / 100, m_bollo.modo,
                                              m_bollo.passo.toDouble());
        return LimitaMinMax(m_bollo.minimo, m_bollo.massimo, r);
    }

    // n + 1 elements so that indices 1 .. n exist. A negative n still leaves element 0. assign
    // also clears any earlier values.
    void Dimensiona(int n) {
        const size_t dim = static_cast<size_t>(std::max(n, 0)) + 1;
        risultato.date.assign(dim, Data());
        risultato.importi.assign(dim, 0.0);
        risultato.bolli.assign(dim, 0.0);
    }

    // The date of instalment k: one step of the schedule from the running base date.
    Data Passo(int k) {
        // After a move with a positive day in the next month, this step starts from the date saved
        // before the move, not from the moved date.
        if (m_sospeso) {
            m_sospeso = false;
            m_base = m_salvata;
        }
        // With terms that start at a month's end and no fixed day, every month step lands on its
        // month's end. For example, 30 April plus one month gives 31 May, not 30 May.
        const auto fineMese = [this](const Data& d) {
            const bool inFondo =
                (Uguale(decorrenza, "F") || Uguale(decorrenza, "S")) && giornoFisso == 0;
            return inFondo ? UtilDbase::FineMese(d) : d;
        };
        // "M" and "G" take a fixed step of numGGMM months or days. "T" and "A" take the step of
        // instalment k from periodo. Any other periodicity leaves the base date unchanged.
        if (Uguale(periodicita, "M")) {
            m_base = fineMese(PiuMesi(m_base, numGGMM));
        } else if (Uguale(periodicita, "T")) {
            m_base = fineMese(PiuMesi(m_base, periodo[static_cast<size_t>(k)]));
        } else if (Uguale(periodicita, "G")) {
            m_base = m_base.piuGiorni(numGGMM);
        } else if (Uguale(periodicita, "A")) {
            m_base = m_base.piuGiorni(periodo[static_cast<size_t>(k)]);
        }
        // The first excluded month that matches wins. A meseNoEf of 0 matches no month.
        const int mese = m_base.qdate().month();
        int16_t successivo = 0;
        if (mese == meseNoEf[0]) {
            successivo = gioMesSucc[0];
        } else if (mese == meseNoEf[1]) {
            successivo = gioMesSucc[1];
        } else {
            return m_base;
        }
        // Moved once into the next month, on its day; a move into a month that is excluded
        // too stays there.
        Data scadenza = PiuMesi(m_base, 1);
        // By default the day is the one addMonths gave. Example: the base date is 15 August,
        // August is excluded, its day in the next month is 10 and there is no fixed day, so the
        // instalment falls on 10 September. Because the day is positive, the next step still
        // counts from 15 August.
        int giorno = scadenza.qdate().day();
        if (giornoFisso > 0) {
            giorno = successivo > 0 ? successivo : giornoFisso;
        } else if (successivo != 0) {
            giorno = successivo;
        }
        const QDate s = scadenza.qdate();
        scadenza = Componi(s.year(), s.month(), giorno);
        // With a day of 0 or below, the moved date becomes the new base, so later instalments
        // count from it.
        if (successivo > 0) {
            // The next instalment steps from the date before the move.
            m_salvata = m_base;
            m_sospeso = true;
        } else {
            m_base = scadenza;
        }
        return scadenza;
    }

    // Shares s among instalments primo .. numScad, each dated in turn, with its stamp.
    void Ripartisci(double s, int primo) {
        // Nothing is written for an empty range or a periodicity outside M, G, T and A; the
        // amounts then stay 0.
        const int n = numScad - primo + 1;
        const bool quote = Uguale(periodicita, "M") || Uguale(periodicita, "G");
        const bool percentuali = Uguale(periodicita, "T") || Uguale(periodicita, "A");
        if (n <= 0 || (!quote && !percentuali)) {
            return;
        }
        Scadenze& r = risultato;
        // Example: s = 100, three instalments, two decimals. Each share is 33.33, the shares sum
        // to 99.99, and the last instalment becomes 33.33 + 0.01 = 33.34.
        const double q = Arrotondato(s / n);
        double somma = 0;
        for (int k = primo; k <= numScad; ++k) {
            const size_t i = static_cast<size_t>(k);
            r.date[i] = Passo(k);
            double importo = q;
            // A non-zero percentage replaces the equal share. An instalment with 0 % keeps the
            // equal share.
            if (percentuali && percentuale[i] != 0) {
                importo = Arrotondato(s * percentuale[i] / 100);
            }
            r.importi[i] = importo;
            somma += importo;
            // The last instalment's stamp waits until its amount has been adjusted.
            if (k < numScad) {
                r.bolli[i] = Bollo(importo);
            }
        }
        // The last takes what the rounding, or shares that do not add up to 100, left.
        const size_t u = static_cast<size_t>(numScad);
        r.importi[u] = Arrotondato(r.importi[u] + s - somma);
        r.bolli[u] = Bollo(r.importi[u]);
    }

    Scadenze risultato;
    QString decorrenza, periodicita, trattamIva;
    int16_t numScad = 0, giornoFisso = 0, numGGMM = 0;
    // Up to two excluded months, 1 to 12, with the day to use in the month after each one.
    int16_t meseNoEf[2]{}, gioMesSucc[2]{};
    // Indexed 1 .. numScad like the result arrays; element 0 stays 0.
    std::vector<int> periodo;
    std::vector<double> percentuale;
    Data inizio;

    void Inizia() { m_base = inizio; }

private:
    int16_t m_numDec;
    // A reference to the caller's parameter, which lives for the whole CalcolaScadenze call.
    const BolloScadenze& m_bollo;
    Data m_base, m_salvata;
    bool m_sospeso = false;
};

// The start of the schedule by where the payment terms make it start.
Data DataInizio(const Data& doc, const QString& decorrenza, int16_t giornoFisso) {
    const int fisso = giornoFisso > 0 ? giornoFisso : 0;
    if (Uguale(decorrenza, "F")) {
        return UtilDbase::FineMese(doc).piuGiorni(fisso);
    }
    if (Uguale(decorrenza, "S")) {
        return UtilDbase::FineMese(PiuMesi(doc, 1)).piuGiorni(fisso);
    }
    if (Uguale(decorrenza, "D") && giornoFisso > 0) {
        const QDate d = doc.qdate();
        const Data fissa = Componi(d.year(), d.month(), giornoFisso);
        return giornoFisso < d.day() ? PiuMesi(fissa, 1) : fissa;
    }
    return doc;
}

}  // namespace

// The minimum is tested first, so a value below a set minimum returns the minimum even when a
// maximum is set.
double LimitaMinMax(double pdMinimo, double pdMassimo, double pdValore) {
    if (ConfrontaValori(pdMinimo, 0.0, -8) > 0 && ConfrontaValori(pdValore, pdMinimo, -8) < 0) {
        return pdMinimo;
    }
    if (ConfrontaValori(pdMassimo, 0.0, -8) > 0 && ConfrontaValori(pdValore, pdMassimo, -8) > 0) {
        return pdMassimo;
    }
    return pdValore;
}

Scadenze CalcolaScadenze(const ContestoAzienda& az, const Data& ptDataDoc, double pdImporto,
                         double pdIva, const QString& psPagamento, const QString& psGruppo,
                         const QString& psMastro, const QString& psConto, int16_t piNumDec,
                         const BolloScadenze& pBollo) {
    Calcolo c(piNumDec, pBollo);
    Scadenze& r = c.risultato;
    // No payment terms: an empty result with numScad 0 and nothing logged.
    if (psPagamento.isEmpty()) {
        return r;
    }
    GestRecordset rs;
    try {
        const QString pag =
            rs.ApriRs(az.db, QString(),
                      QStringLiteral("Select * From Pagamenti Where Pagamenti.Pagamento = ") +
                          UtilDbase::FormattaSql(psPagamento),
                      false, kRsSoloLettura);
        // Unknown payment terms also give an empty result without a logged line, unlike a missing
        // customer.
        if (rs.NessunRecord(pag)) {
            return r;
        }
        const QString cli = rs.ApriRs(
            az.db, QString(),
            QStringLiteral("Select * From PianoConti Where PianoConti.Gruppo = ") +
                UtilDbase::FormattaSql(psGruppo) + QStringLiteral(" And PianoConti.Mastro = ") +
                UtilDbase::FormattaSql(psMastro) + QStringLiteral(" And PianoConti.Conto = ") +
                UtilDbase::FormattaSql(psConto),
            false, kRsSoloLettura);
        if (rs.NessunRecord(cli)) {
            c.Errore(0, QStringLiteral("Manca il cliente con codice :") + psGruppo + u'-' +
                            psMastro + u'-' + psConto);
            return r;
        }
        const auto testo = [&](const QString& k, const char* campo) {
            return rs.LeggiCampo(k, QString::fromLatin1(campo)).testo();
        };
        const auto intero = [&](const QString& k, const QString& campo) {
            return UtilDbase::Intero(rs.LeggiCampo(k, campo));
        };
        c.decorrenza = testo(pag, "Decorrenza");
        c.periodicita = testo(pag, "Periodicita");
        c.numScad = intero(pag, QStringLiteral("NumScad"));
        c.trattamIva = testo(pag, "TrattamIva");
        c.giornoFisso = intero(pag, QStringLiteral("GiornoFisso"));
        c.numGGMM = intero(pag, QStringLiteral("NumGGMM"));
        for (int i = 0; i < 2; ++i) {
            c.meseNoEf[i] = intero(cli, QStringLiteral("MeseNoEf%1").arg(i + 1));
            c.gioMesSucc[i] = intero(cli, QStringLiteral("GioMesSucc%1").arg(i + 1));
        }
        // Copied before the check below, so a negative count reaches the caller with empty arrays.
        r.numScad = c.numScad;
        if (c.numScad < 0) {
            return r;
        }
        if (c.numScad == 0) {
            // One instalment of the whole amount, due on the document's date.
            c.Dimensiona(1);
            r.numScad = 1;
            r.date[1] = ptDataDoc;
            r.importi[1] = c.Arrotondato(pdImporto + pdIva);
            // The stamp is worked out on the rounded amount and then added into it, as the split
            // below does at its end.
            r.bolli[1] = c.Bollo(r.importi[1]);
            r.importi[1] += r.bolli[1];
            return r;
        }
        // "U" with one instalment would leave nothing beside the VAT, so the VAT is joined to the
        // single instalment instead.
        if (c.numScad == 1 && Uguale(c.trattamIva, "U")) {
            c.trattamIva = QStringLiteral("P");
        }
        c.Dimensiona(c.numScad);
        c.periodo.assign(static_cast<size_t>(c.numScad) + 1, 0);
        c.percentuale.assign(static_cast<size_t>(c.numScad) + 1, 0.0);
        for (int k = 1; k <= c.numScad; ++k) {
            c.periodo[static_cast<size_t>(k)] = intero(pag, QStringLiteral("Periodo%1").arg(k));
            c.percentuale[static_cast<size_t>(k)] =
                UtilDbase::Valore(rs.LeggiCampo(pag, QStringLiteral("Percentuale%1").arg(k)));
        }
        c.inizio = DataInizio(ptDataDoc, c.decorrenza, c.giornoFisso);
        c.Inizia();

        // The VAT's instalment takes the first step from the start date. Ripartisci then goes on
        // stepping from there for instalments 2 onward.
        if (Uguale(c.trattamIva, "U")) {
            // The VAT alone is the first instalment; the others share the rest.
            r.date[1] = c.Passo(1);
            r.importi[1] = c.Arrotondato(pdIva);
            r.bolli[1] = c.Bollo(pdIva);
            c.Ripartisci(pdImporto, 2);
        } else if (Uguale(c.trattamIva, "P")) {
            c.Ripartisci(pdImporto, 1);
            // The VAT joins the first instalment after the split, and that instalment's stamp is
            // worked out again on the larger amount.
            r.importi[1] = c.Arrotondato(r.importi[1] + pdIva);
            r.bolli[1] = c.Bollo(r.importi[1]);
        } else {
            c.Ripartisci(pdImporto + pdIva, 1);
        }
        // Stamps are added only now, so the remainder that Ripartisci gives the last instalment is
        // worked on amounts without stamps.
        for (int k = 1; k <= c.numScad; ++k) {
            r.importi[static_cast<size_t>(k)] += r.bolli[static_cast<size_t>(k)];
        }
    } catch (...) {
        const ErroreCorrente e = ErroreCorrente::Leggi();
        c.Errore(e.numero, e.descrizione);
    }
    return r;
}
