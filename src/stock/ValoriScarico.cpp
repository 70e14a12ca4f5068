/*
 * Rewrites, for one movement, the unload unit values of each detail row whose article has a
 * non-empty level group. The values come from the sums of its level rows in MovMagLiv, matched by
 * year, registration number and RigLiv. The detail recordset is opened modifiable and walked once.
 * For each row a read-only sums recordset is opened, read and closed, and its key is cleared. A
 * progress indicator is set to the row count and advanced per row.
 */
#include "stock/ValoriScarico.h"

#include "company/ContestoAzienda.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/IndicatoreAvanz.h"

namespace {

// Formats a value as a literal for the query strings below.
QString L(const Variant& v) {
    return UtilDbase::FormattaSql(v);
}

double R(double valore, int decimali) {
    return UtilDbase::Arrotonda(valore, u"A", 1, -decimali);
}

}  // namespace

void AggValoriScarico(const ContestoAzienda& az, IndicatoreAvanz& pgIndicatore, int16_t piAnno,
                      int32_t plNumReg) {
    GestRecordset recs;
    // MovMagDett.Anno completes the row's key, through which its values are written back.
    const QString dett = recs.ApriRs(
        az.db, {},
        QStringLiteral("Select MovMagDett.Articolo, MovMagDett.Anno, MovMagDett.NumReg, "
                       "MovMagDett.RigLiv,MovMagDett.ValScaricoLire,MovMagDett.ValScarico") +
            QStringLiteral(" FROM (MovMagDett INNER JOIN Articoli") +
            QStringLiteral(" ON MovMagDett.Articolo = Articoli.Articolo)") +
            QStringLiteral(" INNER JOIN MovMagTes") +
            QStringLiteral(" ON MovMagDett.NumReg = MovMagTes.NumReg") +
            QStringLiteral(" AND MovMagDett.Anno = MovMagTes.Anno") +
            QStringLiteral(" Where MovMagDett.Anno = ") + L(piAnno) +
            QStringLiteral(" AND Articoli.LivGruppo1 Is Not Null") +
            // An empty level group is no level group (as for the row posting): such a detail
            // row keeps the unload values its own posting wrote.
            QStringLiteral(" AND Articoli.LivGruppo1 <> ''") +
            QStringLiteral(" and MovMagDett.NumReg = ") + L(plNumReg),
        false, kRsModificabile);
    // The row count is the indicator's maximum; the position plus one gives the 1-based row shown.
    const int32_t n = recs.NumRecord(dett);
    const QString titolo = QStringLiteral("Aggiornamento valori scarico");
    pgIndicatore.Avvia(0, titolo, 0, true, true, 16, titolo, 2, true);
    pgIndicatore.ImpostaMassimo(n, 0);
    int32_t valore = 0;
    pgIndicatore.Valore(valore, titolo);

    QString somme;
    for (; !recs.Eof(dett); recs.MuoviSucc(dett)) {
        valore = recs.Posizione(dett) + 1;
        pgIndicatore.Valore(valore);
        // The key is empty on every call, because it is cleared after each close.
        somme = recs.ApriRs(
            az.db, somme,
            QStringLiteral("Select sum(case when QtaAggMag > 0 then ValScaricoLire * QtaAggMag "
                           "else ValScaricoLire end) as CostoLire") +
                QStringLiteral(", sum(case when QtaAggMag > 0 then ValScarico * QtaAggMag else "
                               "ValScarico end) as Costo ") +
                QStringLiteral(", sum(QtaAggMag) as QtaTot ") + QStringLiteral(" from MovMagLiv") +
                QStringLiteral(" Where Anno = ") + L(piAnno) + QStringLiteral(" AND NumReg = ") +
                L(recs.ValoreCampo(dett, u"MovMagDett.NumReg")) + QStringLiteral(" AND RigLiv = ") +
                L(recs.ValoreCampo(dett, u"MovMagDett.RigLiv")),
            false, kRsSoloLettura);
        // The row is put in edit mode before its fields are written; Aggiorna below saves them
        // after the sums recordset is closed.
        recs.Modifica(dett);
        const double costoLire = UtilDbase::Valore(recs.ValoreCampo(somme, u"CostoLire"));
        const double costo = UtilDbase::Valore(recs.ValoreCampo(somme, u"Costo"));
        const double qtaTot = UtilDbase::Valore(recs.ValoreCampo(somme, u"QtaTot"));
        // The total is compared after rounding at 8 decimals, so a residue such as 1e-12 counts as
        // zero. For example, levels +2 and -2 write the plain sums unrounded. Levels of 2 at 10
        // and 3 at 20 give 80 over 5, that is 16.
        if (R(qtaTot, 8) == 0) {
            recs.ScriviCampo(dett, u"MovMagDett.ValScaricoLire", costoLire);
            recs.ScriviCampo(dett, u"MovMagDett.ValScarico", costo);
        } else {
            recs.ScriviCampo(dett, u"MovMagDett.ValScaricoLire",
                             R(costoLire / qtaTot, az.giNumDecLire));
            recs.ScriviCampo(dett, u"MovMagDett.ValScarico", R(costo / qtaTot, az.giNumDecEuro));
        }
        recs.ChiudiRs(somme);
        somme.clear();
        recs.Aggiorna(dett);
    }
    recs.ChiudiRs(dett);
    pgIndicatore.Chiudi();
}
