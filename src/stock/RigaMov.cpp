/*
 * Posts or un-posts one movement row. Rows that move no stock are dropped first. The row's
 * quantity and values then go into the shared posting state, and the article's cost row of the
 * year is opened. The stock progressives of the source and destination warehouses are updated
 * next, then the costs and supplier data. The progressive calls receive pdVarGiacenza and
 * piAggMedio by reference before the cost update is handed them, so the warehouse steps must stay
 * ahead of the cost step. The three recordset keys are closed by a guard object whether the
 * function returns or throws.
 */
#include "stock/RigaMov.h"

#include "company/ContestoAzienda.h"
#include "company/ConversioneValute.h"
#include "company/Monete.h"
#include "stock/ArticoliCosti.h"
#include "stock/ArticoliFor.h"
#include "stock/ArticoliRighe.h"
#include "stock/Progressivi.h"
#include "stock/StatoPosting.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"

#include <initializer_list>
#include <vector>

namespace {

// Rounds to the nearest at decimali decimals, the same rounding mode CalcQuotaSpese uses for its
// share.
double R(double valore, int decimali) {
    return UtilDbase::Arrotonda(valore, u"A", 1, -decimali);
}

// Closes the row's own recordsets however the posting ends; a key never opened is skipped.
class ChiusuraRecordset {
public:
    // Keeps pointers to the key strings, not copies, so keys filled in after the guard is built
    // are still the ones closed.
    ChiusuraRecordset(GestRecordset& recs, std::initializer_list<const QString*> chiavi)
        : m_recs(recs), m_chiavi(chiavi) {}
    ~ChiusuraRecordset() {
        for (const QString* k : m_chiavi) {
            // An exception leaving a destructor while another one is unwinding would call
            // std::terminate, so each close is caught on its own and the remaining keys are still
            // tried.
            try {
                m_recs.ChiudiRs(*k);
            } catch (...) {
                // Closing never stops the posting.
            }
        }
    }
    // Not copyable, so a second guard can never close the same keys again.
    ChiusuraRecordset(const ChiusuraRecordset&) = delete;
    ChiusuraRecordset& operator=(const ChiusuraRecordset&) = delete;

private:
    GestRecordset& m_recs;
    std::vector<const QString*> m_chiavi;
};

}  // namespace

void AggiornaRigaMov(const ContestoAzienda& az, const QString& psModo, GestRecordset& pgRecs,
                     const QString& psMovTes, const QString& psMovDett, const QString& psTipoRiga,
                     double& pdBaseRipart, QString& psModoRipart, QStringList* pcAvvisi) {
    const auto causale = [&](const char16_t* campo) { return Codice(pgRecs, psMovTes, campo); };
    const bool dettaglio = Uguale(psTipoRiga, "D");

    // 1. Rows that move no stock.
    const QString tipoMov = causale(u"MagCausali.TipoMov");
    // Only a detail row is tested for a level group: its stock moves through its level rows, while
    // a level row of the same article passes on.
    if (!Uguale(Codice(pgRecs, psMovDett, u"Articoli.ArtMag"), "S") || Uguale(tipoMov, "O") ||
        Uguale(tipoMov, "D") ||
        (dettaglio && !UtilDbase::Vuoto(pgRecs.ValoreCampo(psMovDett, u"Articoli.LivGruppo1")))) {
        return;
    }

    // 2. The table the row is read from.
    const bool posta = !Uguale(psModo, "D");
    const QString psTab =
        posta ? (dettaglio ? QStringLiteral("MovMagDettApp") : QStringLiteral("MovMagLivApp"))
              : (dettaglio ? QStringLiteral("MovMagDett") : QStringLiteral("MovMagLiv"));
    // Qualifies the field with the chosen table, e.g. "MovMagDettApp.QtaAggMag" when posting a
    // detail row.
    const auto riga = [&](const char* campo) {
        return pgRecs.ValoreCampo(psMovDett, QString(psTab + u'.' + QLatin1String(campo)));
    };

    // 3-4. Quantity, values and unit values per unit of stock quantity.
    StatoPostingMov& st = StatoPosting();
    // Only the quantity is rounded here; the two values are kept as read.
    st.mdQtaAggMag = R(UtilDbase::Valore(riga("QtaAggMag")), az.giNumDecQta);
    st.mdValLire = UtilDbase::Valore(riga("ValLire"));
    st.mdValEuro = UtilDbase::Valore(riga("ValEuro"));
    // With a non-zero stock quantity that differs from the row quantity, the unit values are the
    // totals divided by it, e.g. ValEuro 30 over QtaAggMag 12 gives 2.50 at 2 decimals. Otherwise
    // the row's unit price is converted from the header's currency with its exchange rate.
    if (st.mdQtaAggMag != 0 &&
        UtilDbase::Valore(riga("Qta")) != UtilDbase::Valore(riga("QtaAggMag"))) {
        st.mdValUnitLire = R(st.mdValLire / st.mdQtaAggMag, az.giNumDecGestLire);
        st.mdValUnitEuro = R(st.mdValEuro / st.mdQtaAggMag, az.giNumDecGestEuro);
    } else {
        const QString moneta = Codice(pgRecs, psMovTes, u"Moneta");
        QString operatore;
        LeggiMoneta(az, moneta, nullptr, nullptr, &operatore);
        Variant lire, euro, valMoneta;
        ConvertiValori(az, riga("ValUnitario"), pgRecs.ValoreCampo(psMovTes, u"Cambio"), operatore,
                       Variant(moneta), lire, euro, valMoneta, true, true, false,
                       Variant(az.giNumDecGestLire), Variant(az.giNumDecGestEuro));
        st.mdValUnitLire = UtilDbase::Valore(lire);
        st.mdValUnitEuro = UtilDbase::Valore(euro);
    }

    // 5. The article's cost row of the year, shared by the updates below.
    QString psChiaveCosti;
    QString progProv;
    QString progDest;
    // Declared after the three key strings, so it is destroyed first, while the pointers are still
    // valid; the keys stay empty until opened.
    ChiusuraRecordset chiusura(pgRecs, {&psChiaveCosti, &progProv, &progDest});
    const Variant anno = pgRecs.ValoreCampo(psMovTes, u"MovMagTes.Anno");
    const QString articolo =
        Codice(pgRecs, psMovDett, QString(psTab + QStringLiteral(".Articolo")));
    const auto livelli = LivelliChiave(
        az, !dettaglio, riga("Livello1"), riga("Livello2"),
        UtilDbase::Intero(pgRecs.ValoreCampo(psMovDett, u"Articoli.FlagLivLis"), true, true));
    psChiaveCosti =
        pgRecs.ApriRs(az.db, {},
                      QStringLiteral("Select * from ArticoliCosti Where Anno = ") +
                          UtilDbase::FormattaSql(anno) + QStringLiteral(" And Articolo = ") +
                          UtilDbase::FormattaSql(articolo) + SqlLivelli(livelli),
                      false, kRsModificabile);

    // 6-8. The warehouses the goods leave and enter; a transfer's destination takes as a load
    // what its source gave as an unload.
    double pdVarGiacenza = 0;
    int16_t piAggMedio = 0;
    // A warehouse source makes the destination call swap load and unload. Both calls work on the
    // same pdVarGiacenza and piAggMedio, and the source call comes first.
    const bool daMagazzino = Uguale(causale(u"MagCausali.Prov"), "M");
    if (daMagazzino) {
        AggArticoliProg(az, causale(u"MovMagTes.MagazzinoProv"), false, psModo, pgRecs, psMovTes,
                        psMovDett, psTipoRiga, psTab, progProv, psChiaveCosti, pdVarGiacenza,
                        piAggMedio);
    }
    if (Uguale(causale(u"MagCausali.Dest"), "M")) {
        AggArticoliProg(az, causale(u"MovMagTes.MagazzinoDest"), daMagazzino, psModo, pgRecs,
                        psMovTes, psMovDett, psTipoRiga, psTab, progDest, psChiaveCosti,
                        pdVarGiacenza, piAggMedio);
    }

    // 9. Costs and supplier data. A missing kind or load code keeps the row away from them;
    // an empty one is an ordinary reason.
    const QString carScar = causale(u"MagCausali.CarScar");
    const Variant quale = pgRecs.ValoreCampo(psMovTes, u"MagCausali.QualeProgrQta");
    // A "V" reason naming a progressive, e.g. QualeProgrQta 3, only changes that progressive and
    // leaves costs and supplier data alone.
    if (pgRecs.ValoreCampo(psMovTes, u"MagCausali.TipoMov").isVuotoONull() ||
        pgRecs.ValoreCampo(psMovTes, u"MagCausali.CarScar").isVuotoONull() ||
        Uguale(tipoMov, "I") || Uguale(carScar, "N") ||
        (Uguale(tipoMov, "V") && !quale.isVuotoONull() && UtilDbase::Intero(quale) != 0)) {
        return;
    }
    // Both are references, so the caller also sees the 0 base and the empty mode that the cost and
    // supplier updates receive.
    if (pdBaseRipart == -1) {
        psModoRipart.clear();
        pdBaseRipart = 0;
    }
    AggArticoliCosti(az, psModo, pgRecs, psMovTes, psMovDett, psTipoRiga, psTab, psChiaveCosti,
                     pdVarGiacenza, piAggMedio, pdBaseRipart, psModoRipart, pcAvvisi);
    // Supplier data are touched only when posting, only with the trimmed switch at "S", and only
    // when the reason's source or destination is "F".
    if (posta && Uguale(st.msAggArticoliFor.trimmed(), "S") &&
        (Uguale(causale(u"MagCausali.Prov"), "F") || Uguale(causale(u"MagCausali.Dest"), "F"))) {
        AggArticoliFor(az, pgRecs, psMovTes, psMovDett, psTipoRiga, psTab, pdBaseRipart,
                       psModoRipart);
    }
}
