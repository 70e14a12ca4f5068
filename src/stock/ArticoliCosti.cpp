/*
 * Applies one movement row to the article's cost row for the year in ArticoliCosti. It reads the
 * causale's flags from the header recordset and the row's quantity and values from the shared
 * posting state. A direction d is derived from them, and the cost row is opened or created. Each
 * step then adds SET fragments for the weighted average, last cost with its price lists, highest
 * cost, purchase or sales totals and average load cost. One AggiornaRiga call writes them all.
 * Un-posting only invalidates the average and reverses the totals, and step 7 writes back into the
 * shared posting state.
 */
#include "stock/ArticoliCosti.h"

#include "company/ContestoAzienda.h"
#include "company/Giacenze.h"
#include "frame/ConfrontaValori.h"
#include "stock/ArticoliRighe.h"
#include "stock/ListiniCosto.h"
#include "stock/StatoPosting.h"
#include "stock/ValoriRiga.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"

#include <algorithm>

namespace {

// Rounds to decimali places; Arrotonda takes the count negated, so R(x, 2) passes -2.
double R(double valore, int decimali) {
    return UtilDbase::Arrotonda(valore, u"A", 1, -decimali);
}

QString Imposta(const QString& colonna, const Variant& valore) {
    return colonna + QStringLiteral(" = ") + UtilDbase::FormattaSql(valore);
}

// A stored date is later than the movement's; an empty one is the earliest.
bool DataPosteriore(const Variant& memorizzata, const Variant& data) {
    // Only the day parts are compared, so an earlier time on the same day still counts as equal.
    // An empty or null date on either side gives false and never blocks the last-cost update.
    return !memorizzata.isVuotoONull() && !data.isVuotoONull() &&
           data.data().soloData() < memorizzata.data().soloData();
}

}  // namespace

void AggArticoliCosti(const ContestoAzienda& az, const QString& psModo, GestRecordset& pgRecs,
                      const QString& psMovTes, const QString& psMovDett, const QString& psTipoRiga,
                      const QString& psTab, QString& psChiaveCosti, double pdVarGiacenza,
                      int16_t piAggMedio, double pdBaseRipart, const QString& psModoRipart,
                      QStringList* pcAvvisi) {
    // Shared posting state: the row's values are read from it, and step 7 resets its
    // previous-opening fields.
    StatoPostingMov& st = StatoPosting();
    const bool posta = !Uguale(psModo, "D");
    const auto causale = [&](const char16_t* campo) { return Codice(pgRecs, psMovTes, campo); };
    const auto riga = [&](const char* campo) {
        return pgRecs.ValoreCampo(psMovDett, QString(psTab + u'.' + QLatin1String(campo)));
    };

    // 1. Codes, direction and the key levels.
    const QString c = causale(u"MagCausali.CarScar");
    const QString segno = causale(u"MagCausali.Segno");
    // A load "C" gives -1 with sign "-" and 1 otherwise; an unload "S" gives -1 with sign "+" and
    // 1 otherwise. Any other CarScar leaves d at 0, which skips steps 3 to 5.
    int d = 0;
    if (Uguale(c, "C")) {
        d = Uguale(segno, "-") ? -1 : 1;
    } else if (Uguale(c, "S")) {
        d = Uguale(segno, "+") ? -1 : 1;
    }
    const QString articolo =
        Codice(pgRecs, psMovDett, QString(psTab + QStringLiteral(".Articolo")));
    const int16_t livelliPrezzo =
        UtilDbase::Intero(pgRecs.ValoreCampo(psMovDett, u"Articoli.FlagLivLis"), true, true);
    const auto livelli = LivelliChiave(az, Uguale(psTipoRiga, "L"), riga("Livello1"),
                                       riga("Livello2"), livelliPrezzo);
    const Variant anno = pgRecs.ValoreCampo(psMovTes, u"MovMagTes.Anno");
    // The cost row's key is used both to create the row and in the final statement of step 8.
    const std::vector<std::pair<QString, Variant>> chiave{
        {QStringLiteral("Anno"), anno},
        {QStringLiteral("Articolo"), articolo},
        {QStringLiteral("Livello1"), livelli.first},
        {QStringLiteral("Livello2"), livelli.second}};

    // 2. The cost row, created at zero when posting.
    const QString sql = QStringLiteral("Select * from ArticoliCosti Where Anno = ") +
                        UtilDbase::FormattaSql(anno) + QStringLiteral(" And Articolo = ") +
                        UtilDbase::FormattaSql(articolo) + SqlLivelli(livelli);
    // psChiaveCosti is reused between calls: the key passed in is handed to ApriRs and replaced by
    // the one it returns.
    psChiaveCosti = pgRecs.ApriRs(az.db, psChiaveCosti, sql, false, kRsModificabile);
    // With no row, un-posting returns without change. Posting creates the row with its key and
    // reopens the same query, so the recordset sees the new row.
    if (pgRecs.NessunRecord(psChiaveCosti)) {
        if (!posta) {
            return;
        }
        CreaRigaSeManca(az, QStringLiteral("ArticoliCosti"), chiave);
        pgRecs.ImpostaRs(psChiaveCosti, sql);
    }
    pgRecs.Modifica(psChiaveCosti);
    const auto costo = [&](const char16_t* campo) { return Numero(pgRecs, psChiaveCosti, campo); };

    // q is the quantity, v and vl the total values, and u and ul the unit values in euro and lire.
    const double q = st.mdQtaAggMag;
    const double v = st.mdValEuro;
    const double vl = st.mdValLire;
    const double u = st.mdValUnitEuro;
    const double ul = st.mdValUnitLire;
    const Variant dataReg = pgRecs.ValoreCampo(psMovTes, u"MovMagTes.DataReg");
    const bool medioPon = Uguale(causale(u"MagCausali.AggMedioPon"), "S");
    const bool costoUlt = Uguale(causale(u"MagCausali.AggCostoUlt"), "S");
    const bool medioCar = Uguale(causale(u"MagCausali.AggMedioCar"), "S");
    QStringList set;

    // 3. Weighted average.
    if (medioPon && d != 0 && q >= 0) {
        if (!posta) {
            set << Imposta(QStringLiteral("CMPValido"), QStringLiteral("N"));
        } else {
            double mp = costo(u"MedioPonderale");
            double mpl = costo(u"MedioPonderaleLire");
            // An opening row ("V") on an existing average compares it with the replaced opening's
            // value divided by its quantity, at euro decimals. For example, 50 over 10 gives 5, so
            // a stored 5.2 marks CMPValido "N"; the average is still recomputed below.
            if (Uguale(causale(u"MagCausali.TipoMov"), "V") && mp != 0) {
                // An opening value that replaces another: the average is no longer reliable
                // unless it equals the replaced opening stock's own (euro against euro).
                const double mediaIniziale =
                    st.mdQtaInizialePrec == 0 ? 0 : st.mdValInizialePrec / st.mdQtaInizialePrec;
                if (ConfrontaValori(mp, mediaIniziale, -az.giNumDecGestEuro) != 0) {
                    set << Imposta(QStringLiteral("CMPValido"), QStringLiteral("N"));
                }
            }
            double g = 0;
            CalcGiacenza(az, articolo, UtilDbase::Intero(anno), std::nullopt, livelli.first,
                         livelli.second, nullptr, &g, nullptr, QStringLiteral("G"));
            // prima is the stock before this row: the new stock g less the row's variation.
            const double prima = g - pdVarGiacenza;
            const bool positiva = ConfrontaValori(g, 0.0, -8) == 1;
            if (positiva) {
                // For example, mp 10, prima 20, d 1, q 5, u 12 and g 25 give (200 + 60) / 25 =
                // 10.4. When q is 0 the row's total value v is added in place of u·q.
                mpl = R((mpl * prima + d * (q > 0 ? ul * q : vl)) / g, az.giNumDecGestLire);
                mp = R((mp * prima + d * (q > 0 ? u * q : v)) / g, az.giNumDecGestEuro);
            }
            // When stock is not positive or the average came out non-positive, the unit value is
            // used; with d = -1 this yields 0.
            if (!positiva || mpl <= 0) {
                mpl = std::max(d * ul, 0.0);
            }
            if (!positiva || mp <= 0) {
                mp = std::max(d * u, 0.0);
            }
            set << Imposta(QStringLiteral("MedioPonderaleLire"), mpl)
                << Imposta(QStringLiteral("MedioPonderale"), mp);
        }
    }

    // 4. Last cost, and the price lists fed from it.
    if (posta && costoUlt && d != 0 && u != 0 && q > 0 &&
        !DataPosteriore(pgRecs.ValoreCampo(psChiaveCosti, u"DataCostoUltimo"), dataReg)) {
        // The row's share of the movement's expenses raises only the euro last cost; the lire
        // value and the price lists below get the bare unit values.
        const double quota = CalcQuotaSpese(
            az, causale(u"MagCausali.RipartSpese"),
            Numero(pgRecs, psMovTes, u"MovMagTes.ImportoSpese"), pdBaseRipart, psModoRipart,
            UtilDbase::Valore(riga("Qta")), UtilDbase::Valore(riga("ValTotale")), u);
        set << Imposta(QStringLiteral("DataCostoUltimo"), dataReg)
            << Imposta(QStringLiteral("CostoUltimoLire"), ul)
            << Imposta(QStringLiteral("CostoUltimo"), u + quota);
        // A price-list error is collected only when pcAvvisi is given; otherwise nullptr is passed
        // to AggArtListini.
        const auto listino = [&](const QString& lista, const QString& ricarichi,
                                 const QString& gruppo, const QString& mastro,
                                 const QString& conto) {
            QString errore;
            AggArtListini(az, articolo, livelli.first, livelli.second, lista, dataReg.data(), u, ul,
                          QString(), QString(), ricarichi, gruppo, mastro, conto,
                          pcAvvisi ? &errore : nullptr);
            if (pcAvvisi && !errore.isEmpty()) {
                pcAvvisi->append(errore);
            }
        };
        const QString lista = Codice(pgRecs, psMovDett, u"ListDaAgg");
        if (!lista.isEmpty()) {
            listino(lista, QString(), QString(), QString(), QString());
        }
        const QString listaClie = Codice(pgRecs, psMovDett, u"ListDaAggClie");
        if (!listaClie.isEmpty()) {
            // The customer list also gets the trimmed ListVenDaAggOrd setting and the header's
            // customer or supplier account.
            listino(listaClie,
                    az.LeggiPersonal(QStringLiteral("Magazzino"), QStringLiteral("ListVenDaAggOrd"),
                                     QString())
                        .testo()
                        .trimmed(),
                    Codice(pgRecs, psMovTes, u"MovMagTes.GruppoCliFor"),
                    Codice(pgRecs, psMovTes, u"MovMagTes.MastroCliFor"),
                    Codice(pgRecs, psMovTes, u"MovMagTes.ContoCliFor"));
        }
    }

    // 5. Highest cost (an empty one counts as 0).
    if (posta && d != 0 && (costoUlt || medioPon || medioCar) && u != 0 && q > 0 &&
        u > costo(u"CostoPiu")) {
        set << Imposta(QStringLiteral("DataCostoPiu"), dataReg)
            << Imposta(QStringLiteral("CostoPiuLire"), ul)
            << Imposta(QStringLiteral("CostoPiu"), u);
    }

    // 6. Purchase or sales totals.
    double t = posta ? 1 : -1;
    const QString acqVen = causale(u"MagCausali.AcqVen");
    if (Uguale(acqVen, "A")) {
        if ((Uguale(c, "C") && Uguale(segno, "-")) || (Uguale(c, "S") && Uguale(segno, "+"))) {
            t = -t;
        }
        set << Somma(QStringLiteral("QtaAcquisti"), R(t * q, az.giNumDecQta))
            << Somma(QStringLiteral("ValAcquistiLire"), R(t * vl, az.giNumDecLire))
            << Somma(QStringLiteral("ValAcquisti"), R(t * v, az.giNumDecEuro));
    } else if (Uguale(acqVen, "V")) {
        if ((Uguale(c, "C") && Uguale(segno, "+")) || (Uguale(c, "S") && Uguale(segno, "-"))) {
            t = -t;
        }
        set << Somma(QStringLiteral("QtaVenduto"), R(t * q, az.giNumDecQta))
            << Somma(QStringLiteral("ValVendutoLire"), R(t * vl, az.giNumDecLire))
            << Somma(QStringLiteral("ValVenduto"), R(t * v, az.giNumDecEuro));
    }

    // 7. Average load cost.
    if (piAggMedio != 0) {
        // A non-"V" row zeroes the previous-opening fields in the shared state, so nothing is
        // subtracted below. An opening row subtracts the replaced opening, for example k 1, q 10
        // and a previous quantity of 4 add 6 to QtaMedioC.
        if (!Uguale(causale(u"MagCausali.TipoMov"), "V")) {
            st.mdQtaInizialePrec = 0;
            st.mdValInizialePrec = 0;
            st.mdValInizialeLirePrec = 0;
        }
        const double k = piAggMedio;
        set << Somma(QStringLiteral("QtaMedioC"), R(k * q - st.mdQtaInizialePrec, az.giNumDecQta))
            << Somma(QStringLiteral("ValMedioCLire"),
                     R(k * vl - st.mdValInizialeLirePrec, az.giNumDecLire))
            << Somma(QStringLiteral("ValMedioC"), R(k * v - st.mdValInizialePrec, az.giNumDecEuro));
    }

    // 8. One statement for the row.
    AggiornaRiga(az, QStringLiteral("ArticoliCosti"), set, chiave);
}
