/*
 * Applies one posted or un-posted movement row to the article's yearly progressive row in
 * ArticoliProg. AggArticoliProg reads the reason's codes from the header recordset, then opens or
 * creates the progressive row for year, warehouse, article and levels. It collects SET clauses for
 * opening values, loads or unloads, last dates, valuation at cost and the numbered quantity
 * progressive, and writes them all with one AggiornaRiga. Quantities and values come from the
 * shared posting state StatoPosting, filled for the current row. Un-posting, mode "D", applies the
 * same amounts with the opposite sign. The stock change and the average-update flag go back
 * through pdVarGiacenza and piAggMedio.
 */
#include "stock/Progressivi.h"

#include "company/ContestoAzienda.h"
#include "stock/ArticoliRighe.h"
#include "stock/StatoPosting.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"

namespace {

// Every amount stored below is rounded through this helper, each with the company's decimals for
// its kind.
double R(double valore, int decimali) {
    return UtilDbase::Arrotonda(valore, u"A", 1, -decimali);
}

// The unit cost (euro, lire) at which a posted row's quantity is valued, by the reason's code.
std::pair<double, double> CostoValorizzazione(GestRecordset& recs, const QString& costi,
                                              const QString& codice) {
    // Code "C" gives the average from loads, total value over total quantity, in each currency.
    // For example, ValMedioC 500 over QtaMedioC 20 gives 25. A zero quantity gives cost 0 instead
    // of dividing by zero.
    if (Uguale(codice, "C")) {
        const double qta = Numero(recs, costi, u"QtaMedioC");
        if (qta == 0) {
            return {0, 0};
        }
        return {Numero(recs, costi, u"ValMedioC") / qta,
                Numero(recs, costi, u"ValMedioCLire") / qta};
    }
    // "P" and "U" read stored unit costs directly. Any other code, empty included, gives 0, which
    // the caller then replaces with the opening average.
    if (Uguale(codice, "P")) {
        return {Numero(recs, costi, u"MedioPonderale"), Numero(recs, costi, u"MedioPonderaleLire")};
    }
    if (Uguale(codice, "U")) {
        return {Numero(recs, costi, u"CostoUltimo"), Numero(recs, costi, u"CostoUltimoLire")};
    }
    return {0, 0};
}

}  // namespace

void AggArticoliProg(const ContestoAzienda& az, const QString& psMagazzino, bool pbScambiaCarScar,
                     const QString& psModo, GestRecordset& pgRecs, const QString& psMovTes,
                     const QString& psMovDett, const QString& psTipoRiga, const QString& psTab,
                     QString& psChiaveProg, const QString& psChiaveCosti, double& pdVarGiacenza,
                     int16_t& piAggMedio) {
    // The shared state for the current row: it is read for quantities and values, and written with
    // the previous opening values.
    StatoPostingMov& st = StatoPosting();
    // Any mode other than "D" posts. s is +1 when posting and -1 when un-posting, and it
    // multiplies every delta.
    const bool posta = !Uguale(psModo, "D");
    const double s = posta ? 1 : -1;

    // 1. The reason's codes.
    piAggMedio = 0;
    // With pbScambiaCarScar a load reason acts as an unload and vice versa; any other code, such
    // as "N", stays as it is.
    QString c = Codice(pgRecs, psMovTes, u"MagCausali.CarScar");
    if (pbScambiaCarScar) {
        if (Uguale(c, "C")) {
            c = QStringLiteral("S");
        } else if (Uguale(c, "S")) {
            c = QStringLiteral("C");
        }
    }
    const QString tipoMov = Codice(pgRecs, psMovTes, u"MagCausali.TipoMov");
    const QString segno = Codice(pgRecs, psMovTes, u"MagCausali.Segno");
    const bool aggMedio = Uguale(Codice(pgRecs, psMovTes, u"MagCausali.AggMedioCar"), "S");
    const bool valoriIniziali = Uguale(tipoMov, "V");
    const Variant quale = pgRecs.ValoreCampo(psMovTes, u"MagCausali.QualeProgrQta");
    // The number of the quantity progressive; empty or Null means none (0). A number above
    // kProgrQtaMax refuses the reason before the progressive row is opened.
    const int16_t n = quale.isVuotoONull() ? 0 : UtilDbase::Intero(quale);
    if (n > kProgrQtaMax) {
        throw Errore(ErrDriver,
                     QStringLiteral("La causale %1 indica il progressivo quantità %2: i "
                                    "progressivi sono al massimo %3")
                         .arg(Codice(pgRecs, psMovTes, u"MovMagTes.MagCausale"))
                         .arg(n)
                         .arg(kProgrQtaMax),
                     QStringLiteral("AggArticoliProg"));
    }

    // 2-3. The progressive row, created at zero when posting.
    const Variant anno = pgRecs.ValoreCampo(psMovTes, u"MovMagTes.Anno");
    const QString articolo =
        Codice(pgRecs, psMovDett, QString(psTab + QStringLiteral(".Articolo")));
    const bool rigaLivello = Uguale(psTipoRiga, "L");
    // Levels pass through LivelliChiave with the row kind before they enter the key, so the query
    // and the creation below use the same values.
    const auto livelli = LivelliChiave(
        az, rigaLivello,
        pgRecs.ValoreCampo(psMovDett, QString(psTab + QStringLiteral(".Livello1"))),
        pgRecs.ValoreCampo(psMovDett, QString(psTab + QStringLiteral(".Livello2"))), 2);
    const std::vector<std::pair<QString, Variant>> chiave{
        {QStringLiteral("Anno"), anno},
        {QStringLiteral("Magazzino"), psMagazzino},
        {QStringLiteral("Articolo"), articolo},
        {QStringLiteral("Livello1"), livelli.first},
        {QStringLiteral("Livello2"), livelli.second}};
    // The query selects the same year, warehouse, article and levels as chiave, so a row created
    // from chiave is the one the reopened query finds.
    const QString sql = QStringLiteral("Select * from ArticoliProg Where Anno = ") +
                        UtilDbase::FormattaSql(anno) + QStringLiteral(" And Magazzino = ") +
                        UtilDbase::FormattaSql(psMagazzino) + QStringLiteral(" And Articolo = ") +
                        UtilDbase::FormattaSql(articolo) + SqlLivelli(livelli);
    psChiaveProg = pgRecs.ApriRs(az.db, {}, sql, false, kRsModificabile);
    if (pgRecs.NessunRecord(psChiaveProg)) {
        // Un-posting with no progressive row returns before anything is written.
        if (!posta) {
            return;
        }
        // The row is created at zero only when posting, and the query is then reopened so the
        // recordset holds it.
        CreaRigaSeManca(az, QStringLiteral("ArticoliProg"), chiave);
        pgRecs.ImpostaRs(psChiaveProg, sql);
    }

    // 4. The row as it stands, locked for this transaction.
    pgRecs.Modifica(psChiaveProg);
    // Modifica locks the row for this transaction before its opening quantity is read, so the
    // stock change starts from the value as it stands.
    const double qtaIniziale = Numero(pgRecs, psChiaveProg, u"QtaIniziale");
    double nuovaIniziale = qtaIniziale;
    double deltaCarico = 0;
    double deltaScarico = 0;
    // SET clauses collected through the steps and written together in step 11.
    QStringList set;

    // "N" posts no quantity, value, date or valuation; the numbered progressive in step 10 still
    // applies.
    if (!Uguale(c, "N")) {
        // 6. Opening values, loads, unloads.
        const double q = st.mdQtaAggMag;
        const double v = st.mdValEuro;
        const double vl = st.mdValLire;
        double du = 0;
        bool dataCarico = false;
        bool dataScarico = false;
        // dl is the sign of a load or unload delta: s, reversed when the reason's sign is "-". For
        // example, un-posting with sign "-" gives dl = +1.
        const double dl = Uguale(segno, "-") ? -s : s;
        // Opening values replace, rather than add to, the opening quantity and values, and only
        // when no numbered progressive is set. The previous values are first saved in the posting
        // state. The sign s is not applied here.
        if (valoriIniziali) {
            if (n == 0) {
                if (aggMedio) {
                    piAggMedio = 1;
                }
                st.mdQtaInizialePrec = qtaIniziale;
                st.mdValInizialePrec = Numero(pgRecs, psChiaveProg, u"ValIniziale");
                st.mdValInizialeLirePrec = Numero(pgRecs, psChiaveProg, u"ValInizialeLire");
                nuovaIniziale = R(q, az.giNumDecQta);
                set << QStringLiteral("QtaIniziale = ") + UtilDbase::FormattaSql(nuovaIniziale)
                    << QStringLiteral("ValInizialeLire = ") +
                           UtilDbase::FormattaSql(R(vl, az.giNumDecLire))
                    << QStringLiteral("ValIniziale = ") +
                           UtilDbase::FormattaSql(R(v, az.giNumDecEuro));
                dataCarico = true;
            }
        } else if (Uguale(c, "C")) {
            // A load adds the signed quantity and values to the load totals. When the reason
            // updates the average, piAggMedio becomes dl, that is +1 or -1.
            deltaCarico = R(dl * q, az.giNumDecQta);
            set << Somma(QStringLiteral("QtaCarico"), deltaCarico)
                << Somma(QStringLiteral("ValCaricoLire"), R(dl * vl, az.giNumDecLire))
                << Somma(QStringLiteral("ValCarico"), R(dl * v, az.giNumDecEuro));
            if (aggMedio) {
                piAggMedio = static_cast<int16_t>(dl);
            }
            // du is the direction of the valuation at cost: opposite to dl for a load, equal to dl
            // for an unload, and 0 for opening values, which skips step 8.
            du = -dl;
            dataCarico = true;
        } else if (Uguale(c, "S")) {
            // An unload mirrors the load on the unload totals, with piAggMedio set to -dl.
            deltaScarico = R(dl * q, az.giNumDecQta);
            set << Somma(QStringLiteral("QtaScarico"), deltaScarico)
                << Somma(QStringLiteral("ValScaricoLire"), R(dl * vl, az.giNumDecLire))
                << Somma(QStringLiteral("ValScarico"), R(dl * v, az.giNumDecEuro));
            if (aggMedio) {
                piAggMedio = static_cast<int16_t>(-dl);
            }
            du = dl;
            dataScarico = true;
        }

        // 7. Last dates, never moved back.
        const Variant dataReg = pgRecs.ValoreCampo(psMovTes, u"MovMagTes.DataReg");
        // Last dates are also set when un-posting; a header without a date leaves both untouched.
        if (!dataReg.isVuotoONull()) {
            if (dataCarico) {
                set << DataSeSuccessiva(QStringLiteral("DataUltCarico"), dataReg);
            }
            if (dataScarico) {
                set << DataSeSuccessiva(QStringLiteral("DataUltScarico"), dataReg);
            }
        }

        // 8. Valuation at the reason's cost; the posted row keeps the unit cost, so that
        // un-posting takes back exactly what posting added.
        // Only "N" or a missing code values nothing: an empty code falls back on the opening
        // average like any other code without a cost of its own.
        const QString valorizza = Codice(pgRecs, psMovTes, u"MagCausali.ValorizzScarico");
        // Valuation runs only for a load or an unload, with a reason code that is present and not
        // "N".
        if (du != 0 &&
            !pgRecs.ValoreCampo(psMovTes, u"MagCausali.ValorizzScarico").isVuotoONull() &&
            !Uguale(valorizza, "N")) {
            double u = 0;
            double ul = 0;
            const QString campoVal = psTab + QStringLiteral(".ValScarico");
            const QString campoValLire = psTab + QStringLiteral(".ValScaricoLire");
            // When posting, the unit cost comes from the cost recordset by code. If that is 0 it
            // falls back to opening value over opening quantity; for example, 300 over 12 gives
            // 25. With a zero opening quantity it stays 0.
            if (posta) {
                std::tie(u, ul) = CostoValorizzazione(pgRecs, psChiaveCosti, valorizza);
                if (u == 0 && qtaIniziale != 0) {
                    u = Numero(pgRecs, psChiaveProg, u"ValIniziale") / qtaIniziale;
                    ul = Numero(pgRecs, psChiaveProg, u"ValInizialeLire") / qtaIniziale;
                }
                u = R(u, az.giNumDecGestEuro);
                ul = R(ul, az.giNumDecGestLire);
            } else {
                // Un-posting reads the unit cost the row kept at posting, so the valuation moves
                // back by the same amount even if costs have changed since.
                u = Numero(pgRecs, psMovDett, campoVal);
                ul = Numero(pgRecs, psMovDett, campoValLire);
            }
            // Each amount is du × unit cost × q. For example, posting an unload of 4 at 25 adds
            // 100 to ValScaUC, and un-posting it, with du = -1, subtracts 100.
            set << Somma(QStringLiteral("ValScaUCLire"), R(du * ul * q, az.giNumDecLire))
                << Somma(QStringLiteral("ValScaUC"), R(du * u * q, az.giNumDecEuro));
            // Only posting writes the unit cost into the movement row.
            if (posta) {
                pgRecs.Modifica(psMovDett);
                pgRecs.ScriviCampo(psMovDett, campoValLire, ul);
                pgRecs.ScriviCampo(psMovDett, campoVal, u);
                pgRecs.Aggiorna(psMovDett);
            }
        }

        // 9. The habitual supplier of the article.
        const bool fornitore = Uguale(Codice(pgRecs, psMovTes, u"MagCausali.Prov"), "F") ||
                               Uguale(Codice(pgRecs, psMovTes, u"MagCausali.Dest"), "F");
        // Runs only when the reason's source or destination is "F" and host parameter
        // Mag.AggForArt is "S". The header's account then becomes the article's habitual supplier,
        // on un-posting too.
        if (fornitore &&
            Uguale(az.Host().LeggiParametro(QStringLiteral("Mag.AggForArt")).testo().trimmed(),
                   "S")) {
            AggiornaRiga(
                az, QStringLiteral("Articoli"),
                {QStringLiteral("GruppoForAb = ") + UtilDbase::FormattaSql(pgRecs.ValoreCampo(
                                                        psMovTes, u"MovMagTes.GruppoCliFor")),
                 QStringLiteral("MastroForAb = ") + UtilDbase::FormattaSql(pgRecs.ValoreCampo(
                                                        psMovTes, u"MovMagTes.MastroCliFor")),
                 QStringLiteral("ContoForAb = ") + UtilDbase::FormattaSql(pgRecs.ValoreCampo(
                                                       psMovTes, u"MovMagTes.ContoCliFor"))},
                {{QStringLiteral("Articolo"), articolo}});
        }
    }

    // 10. The numbered progressive.
    if (n > 0) {
        // ProgrQtaIniz is set to q exactly as it is, with no sign or rounding. Any other reason
        // adds a signed, rounded q to ProgrQta.
        const double q = st.mdQtaAggMag;
        if (valoriIniziali) {
            set << QStringLiteral("ProgrQtaIniz%1 = ").arg(n) + UtilDbase::FormattaSql(q);
        } else {
            // A load is reversed by sign "-" and an unload by sign "+". Any other code is reversed
            // by "+" when the source is "M", and by "-" otherwise. For example, posting a "C"
            // reason with sign "-" gives dp = -1.
            const bool prov = Uguale(Codice(pgRecs, psMovTes, u"MagCausali.Prov"), "M");
            bool inverti = false;
            if (Uguale(c, "C")) {
                inverti = Uguale(segno, "-");
            } else if (Uguale(c, "S")) {
                inverti = Uguale(segno, "+");
            } else {
                inverti = prov ? Uguale(segno, "+") : Uguale(segno, "-");
            }
            const double dp = inverti ? -s : s;
            set << Somma(QStringLiteral("ProgrQta%1").arg(n), R(dp * q, az.giNumDecQta));
        }
    }

    // 11. The change of stock and the row.
    pdVarGiacenza = R(nuovaIniziale - qtaIniziale + deltaCarico - deltaScarico, az.giNumDecQta);
    // The stock change is the new opening quantity minus the old, plus the load delta, minus the
    // unload delta. For example, a load of 5 gives +5, an unload of 3 gives -3, and opening values
    // moving from 10 to 12 give +2. All collected clauses are then written in one update keyed on
    // chiave.
    AggiornaRiga(az, QStringLiteral("ArticoliProg"), set, chiave);
}
