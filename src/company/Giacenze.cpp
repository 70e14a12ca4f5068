/*
 * Sums an article's progressive quantities for one year in a single query and derives availability
 * and stock from the sums. The query filters by warehouse and levels only when they are given. The
 * five sums are read and the recordset is closed. The outputs are then rounded and written through
 * the pointers the caller passed.
 */
#include "company/Giacenze.h"

#include "company/ContestoAzienda.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"

namespace {

bool Presente(const std::optional<Variant>& v) {
    return v.has_value() && !v->isNull();
}

}  // namespace

double CalcGiacenza(const ContestoAzienda& az, const QString& psArticolo, int16_t piAnno,
                    const std::optional<Variant>& pvMagazzino,
                    const std::optional<Variant>& pvLivello1,
                    const std::optional<Variant>& pvLivello2, double* pdDisponibile,
                    double* pdGiacenza, double* pdOrdinato, const std::optional<QString>& psTipo) {
    // Kind left out: "D" when pdDisponibile is passed, otherwise "G".
    const QString tipo =
        psTipo ? *psTipo : (pdDisponibile ? QStringLiteral("D") : QStringLiteral("G"));
    QString sql = QStringLiteral(
                      "Select sum(QtaIniziale) As SumQtaIniziale, sum(QtaCarico) As SumQtaCarico"
                      ", sum(QtaSCarico) As SumQtaSCarico, sum(QtaOrdFor) As SumQtaOrdFor"
                      ", sum(QtaImpCli) As SumQtaImpCli from ArticoliProg Where Anno = ") +
                  UtilDbase::FormattaSql(piAnno) + QStringLiteral(" and Articolo = ") +
                  UtilDbase::FormattaSql(psArticolo);
    // An empty warehouse adds no filter. Levels are skipped only when left out or Null, so an
    // empty level still filters.
    if (pvMagazzino && !UtilDbase::Vuoto(*pvMagazzino)) {
        sql += QStringLiteral(" and Magazzino = ") + UtilDbase::FormattaSql(*pvMagazzino);
    }
    if (Presente(pvLivello1)) {
        sql += QStringLiteral(" and Livello1 = ") + UtilDbase::FormattaSql(*pvLivello1);
    }
    if (Presente(pvLivello2)) {
        sql += QStringLiteral(" and Livello2 = ") + UtilDbase::FormattaSql(*pvLivello2);
    }
    GestRecordset rs;
    const QString k = rs.ApriRs(az.db, {}, sql, false, kRsSoloLettura);
    // Sums over no rows are Null: they count as 0.
    const auto somma = [&](const char16_t* campo) {
        return UtilDbase::Valore(rs.ValoreCampo(k, campo));
    };
    const double iniziale = somma(u"SumQtaIniziale");
    const double carico = somma(u"SumQtaCarico");
    const double scarico = somma(u"SumQtaScarico");
    const double ordinato = somma(u"SumQtaOrdFor");
    const double impegnato = somma(u"SumQtaImpCli");
    rs.ChiudiRs(k);

    // Example: opening 10, received 5, issued 3, ordered 4, committed 2 gives availability 14 and
    // stock 12.
    const double disponibile = UtilDbase::Arrotonda(
        iniziale + carico - scarico + ordinato - impegnato, u"A", 1, -az.giNumDecQta);
    const double giacenza =
        UtilDbase::Arrotonda(iniziale + carico - scarico, u"A", 1, -az.giNumDecQta);
    if (pdDisponibile) {
        *pdDisponibile = disponibile;
    }
    if (pdGiacenza) {
        *pdGiacenza = giacenza;
    }
    if (pdOrdinato) {
        *pdOrdinato = UtilDbase::Arrotonda(ordinato, u"A", 1);
    }
    // The kind is compared ignoring case, so "d" also gives availability.
    return tipo.compare(u"D", Qt::CaseInsensitive) == 0 ? disponibile : giacenza;
}
