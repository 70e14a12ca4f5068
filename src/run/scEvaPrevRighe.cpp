// The quote row queries and the run markers on the rows of the current quote.
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"

#include "company/ContestoAzienda.h"

#include "suite/db/Dialetto.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"

namespace {

// Local shorthand over UtilDbase::Vuoto so every emptiness check in this file reads as one call.
bool Vuoto(const Variant& v) {
    return UtilDbase::Vuoto(v);
}

// Whether rows without a delivery date pass the date range: only when the header has a
// delivery date and it lies within the bounds given.
bool PassanoSenzaData(const Variant& dataTestata, const Variant& da, const Variant& a) {
    // A Null or empty header date means rows without their own date never pass, whatever the
    // bounds are.
    if (dataTestata.isNull() || Vuoto(dataTestata)) {
        return false;
    }
    // The header date and both bounds are compared as day numbers. An empty bound leaves that side
    // open, so with both bounds empty any dated header passes. Example: header day 100, lower
    // bound day 90, upper bound empty gives true; with an upper bound of day 95 it gives false.
    const int64_t giorno = dataTestata.data().giorno();
    if (!Vuoto(da) && giorno < da.data().giorno()) {
        return false;
    }
    if (!Vuoto(a) && giorno > a.data().giorno()) {
        return false;
    }
    return true;
}

}  // namespace

// Builds one of two kinds of statement for the rows of the quote whose header sits in the
// recordset under msKeyPre. SqlDett::Righe gives the SELECT of the rows. The four Segna values
// give the UPDATE that writes FlagStato on the rows or on their level rows. pbRipri picks the
// re-run filter in place of the selection filters.
QString scEvaPrev::PrepSqlDett(SqlDett peSegna, bool pbRipri) {
    GestRecordset& recs = Recs();
    // Levels are in use only when msGesTaglie is "S", in either case. This decides both the joins
    // and which tables get marked.
    const bool livelli = msGesTaglie.compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
    // Worked out once from the header. It is used only in the date range of the plain selection
    // branch below.
    const bool senzaData =
        PassanoSenzaData(recs.ValoreCampo(msKeyPre, QStringLiteral("PreVenTest.DataCons")),
                         ovDataConsDa, ovDataConsA);

    // Row source: the user's choice of rows in a manual run, else the quote rows; with
    // levels, each row once per level row (a row without levels once, with Null levels).
    QString origine;
    // In a manual run with levels, the selection rows drive the query. The level row is matched on
    // the selection's own Livello1 and Livello2, so each chosen level comes back once.
    if (livelli && obEvasManule) {
        origine = QStringLiteral(
            " FROM PreVenEvaDett LEFT JOIN PreVenDett"
            " ON PreVenEvaDett.Anno = PreVenDett.Anno"
            " AND PreVenEvaDett.NumRif = PreVenDett.NumRif"
            " AND PreVenEvaDett.RigLiv = PreVenDett.RigLiv"
            " LEFT JOIN PreVenLiv"
            " ON PreVenEvaDett.Anno = PreVenLiv.Anno"
            " AND PreVenEvaDett.NumRif = PreVenLiv.NumRif"
            " AND PreVenEvaDett.RigLiv = PreVenLiv.RigLiv"
            " AND PreVenEvaDett.Livello1 = PreVenLiv.Livello1"
            " AND PreVenEvaDett.Livello2 = PreVenLiv.Livello2");
    } else if (livelli) {
        origine = QStringLiteral(
            " FROM PreVenDett LEFT JOIN PreVenLiv"
            " ON PreVenDett.Anno = PreVenLiv.Anno"
            " AND PreVenDett.NumRif = PreVenLiv.NumRif"
            " AND PreVenDett.RigLiv = PreVenLiv.RigLiv");
    } else if (obEvasManule) {
        origine = QStringLiteral(
            " FROM PreVenEvaDett LEFT JOIN PreVenDett"
            " ON PreVenEvaDett.Anno = PreVenDett.Anno"
            " AND PreVenEvaDett.NumRif = PreVenDett.NumRif"
            " AND PreVenEvaDett.RigLiv = PreVenDett.RigLiv");
    } else {
        // Plain quote rows: no selection table and no levels, one result row per quote row.
        origine = QStringLiteral(" FROM PreVenDett");
    }
    // Both joins are outer joins, so a row whose article or VAT code has no master row is still
    // returned, with Null columns.
    origine += QStringLiteral(
        " LEFT JOIN Articoli ON PreVenDett.Articolo = Articoli.Articolo"
        " LEFT JOIN TabIva ON PreVenDett.Iva = TabIva.Iva");

    // The year and number literals of the current header. They scope dove and are reused by the
    // level update below.
    const QString anno =
        Lett(recs.LeggiCampo(msKeyPre, QStringLiteral("PreVenTest.Anno")), kTipoIntero);
    const QString numRif =
        Lett(recs.LeggiCampo(msKeyPre, QStringLiteral("PreVenTest.NumRif")), kTipoLungo);
    QString dove = QStringLiteral(" WHERE PreVenDett.Anno = ") + anno +
                   QStringLiteral(" AND PreVenDett.NumRif = ") + numRif;
    // The marker value "0" as a text literal, so the comparison stays text against text.
    const QString zero = Lett(QStringLiteral("0"), kTipoTesto);
    // The re-run filter replaces the date, article and manual-selection filters. Only rows whose
    // marker is set are taken again.
    if (pbRipri) {
        // Re-run: the rows whose marker is set (and, with levels, whose level marker is).
        dove += QStringLiteral(" AND PreVenDett.FlagStato <> ") + zero +
                QStringLiteral(" AND PreVenDett.FlagStato <> ''") +
                QStringLiteral(" AND NOT (PreVenDett.FlagStato IS NULL)");
        // These conditions sit in the WHERE, not in the outer join. So a row with no level row,
        // whose PreVenLiv.FlagStato is Null, is left out.
        if (livelli) {
            dove += QStringLiteral(" AND PreVenLiv.FlagStato <> ") + zero +
                    QStringLiteral(" AND PreVenLiv.FlagStato <> ''") +
                    QStringLiteral(" AND NOT (PreVenLiv.FlagStato IS NULL)");
        }
    } else if (obEvasManule) {
        // The manual selection holds only open rows of the range: those to evade now or close.
        dove += QStringLiteral(" AND PreVenEvaDett.Utente = ") +
                Lett(UtenteRun(Azienda()), kTipoTesto) +
                QStringLiteral(" AND (PreVenEvaDett.ASaldo = ") +
                Lett(QStringLiteral("S"), kTipoTesto) +
                QStringLiteral(" OR PreVenEvaDett.QtaDaEva > 0)");
    } else {
        // Rows not yet evaded. A Null StatoRiga counts as open, because <> alone is never true
        // against Null.
        dove += QStringLiteral(" AND (PreVenDett.StatoRiga <> ") +
                Lett(QStringLiteral("E"), kTipoTesto) +
                QStringLiteral(" OR PreVenDett.StatoRiga IS NULL)");
        // Example: bounds 1st and 31st of a month with senzaData true add " AND
        // ((PreVenDett.DataCons >= d1 AND PreVenDett.DataCons <= d31) OR PreVenDett.DataCons IS
        // NULL)". With only one bound, the inner list holds one condition.
        if (!Vuoto(ovDataConsDa) || !Vuoto(ovDataConsA)) {
            QStringList limiti;
            if (!Vuoto(ovDataConsDa)) {
                limiti << QStringLiteral("PreVenDett.DataCons >= ") + Lett(ovDataConsDa, kTipoData);
            }
            if (!Vuoto(ovDataConsA)) {
                limiti << QStringLiteral("PreVenDett.DataCons <= ") + Lett(ovDataConsA, kTipoData);
            }
            dove += QStringLiteral(" AND ((") + limiti.join(QStringLiteral(" AND ")) + u')' +
                    (senzaData ? QStringLiteral(" OR PreVenDett.DataCons IS NULL)")
                               : QStringLiteral(")"));
        }
        // Article bounds compare as text, so the order follows the database's string ordering, not
        // numeric order.
        if (!Vuoto(osArticoloDa)) {
            dove += QStringLiteral(" AND PreVenDett.Articolo >= ") + Lett(osArticoloDa, kTipoTesto);
        }
        if (!Vuoto(osArticoloA)) {
            dove += QStringLiteral(" AND PreVenDett.Articolo <= ") + Lett(osArticoloA, kTipoTesto);
        }
    }

    // The IS NULL alternative keeps rows that have never been marked. Without it, <> "A" would
    // drop them along with the ones marked "A".
    if ((peSegna == SqlDett::SegnaRigheAcquisto || peSegna == SqlDett::SegnaLivelliAcquisto) &&
        obEvACorrisp) {
        // Rows an earlier retail run bought keep "A" until they are delivered: a movement that
        // failed after its purchase orders were committed must not have them bought again.
        dove += QStringLiteral(" AND (PreVenDett.FlagStato IS NULL OR PreVenDett.FlagStato <> ") +
                Lett(QStringLiteral("A"), kTipoTesto) + u')';
    }
    const Dialetto& d = Azienda().db.DialettoDb();
    // The rows of the quote itself, joined to what never drops nor repeats one of them, and
    // chosen by their own columns alone: they are marked in place, with no list of keys
    // gathered first.
    const bool soloRighe = !obEvasManule && !(pbRipri && livelli);
    switch (peSegna) {
        case SqlDett::SegnaRighe:
        case SqlDett::SegnaRigheAcquisto: {
            // Plain marking writes "4", purchase marking writes "N".
            const QString segno =
                Lett(peSegna == SqlDett::SegnaRighe ? QStringLiteral("4") : QStringLiteral("N"),
                     kTipoTesto);
            // Here dove names only PreVenDett columns, so it applies directly to the updated
            // table.
            if (soloRighe) {
                return QStringLiteral("UPDATE PreVenDett SET FlagStato = ") + segno + dove;
            }
            // Otherwise the dialect builds the update of PreVenDett from the joined source plus
            // filter, matching rows on Anno, NumRif and RigLiv.
            return d.AggiornaRigheDi(
                QStringLiteral("PreVenDett"), {QStringLiteral("FlagStato = ") + segno},
                {QStringLiteral("Anno"), QStringLiteral("NumRif"), QStringLiteral("RigLiv")},
                origine + dove);
        }
        case SqlDett::SegnaLivelli:
        case SqlDett::SegnaLivelliAcquisto: {
            const QString segno =
                Lett(peSegna == SqlDett::SegnaLivelli ? QStringLiteral("4") : QStringLiteral("N"),
                     kTipoTesto);
            // dove is reused inside a subquery correlated on RigLiv. A level row is marked when
            // its quote row passes the same filter. Level rows with an empty Livello1 are left
            // untouched.
            if (soloRighe && livelli) {
                return QStringLiteral("UPDATE PreVenLiv SET FlagStato = ") + segno +
                       QStringLiteral(" WHERE PreVenLiv.Anno = ") + anno +
                       QStringLiteral(" AND PreVenLiv.NumRif = ") + numRif +
                       QStringLiteral(
                           " AND LENGTH(PreVenLiv.Livello1) > 0 AND EXISTS (SELECT 1"
                           " FROM PreVenDett") +
                       dove + QStringLiteral(" AND PreVenDett.RigLiv = PreVenLiv.RigLiv)");
            }
            // Level rows are keyed by five columns. The LENGTH test also drops outer-join rows
            // with no level row, since LENGTH of Null is Null and not true.
            return d.AggiornaRigheDi(
                QStringLiteral("PreVenLiv"), {QStringLiteral("FlagStato = ") + segno},
                {QStringLiteral("Anno"), QStringLiteral("NumRif"), QStringLiteral("RigLiv"),
                 QStringLiteral("Livello1"), QStringLiteral("Livello2")},
                origine + dove + QStringLiteral(" AND LENGTH(PreVenLiv.Livello1) > 0"));
        }
        // Righe builds no update. It falls through to the SELECT below.
        case SqlDett::Righe:
            break;
    }
    // With levels, a quote row repeats once per level row, each copy carrying that level's
    // columns.
    QString sql = livelli ? QStringLiteral(
                                "SELECT PreVenDett.*, PreVenLiv.*, Articoli.ArtMag,"
                                " Articoli.PezziPerConf, TabIva.*")
                          : QStringLiteral(
                                "SELECT PreVenDett.*, Articoli.ArtMag, Articoli.PezziPerConf,"
                                " TabIva.*");
    // In a manual run, each row also brings the user's choice: the quantity to evade and the close
    // flag.
    if (obEvasManule) {
        sql += QStringLiteral(", PreVenEvaDett.*");
    }
    sql += origine + dove + QStringLiteral(" ORDER BY PreVenDett.RigDet");
    if (livelli) {
        // The level rows of one row follow each other in the same order on every engine.
        sql += QStringLiteral(", PreVenDett.RigLiv, PreVenLiv.Livello1, PreVenLiv.Livello2");
    }
    return sql;
}

// Re-reads one quote row by its full key, taken from the current record of the recordset under
// psRPreDet.
QString scEvaPrev::PrepSqlRilettPreDett(const QString& psRPreDet) {
    GestRecordset& recs = Recs();
    return QStringLiteral("SELECT PreVenDett.* FROM PreVenDett WHERE PreVenDett.Anno = ") +
           Lett(recs.LeggiCampo(psRPreDet, QStringLiteral("PreVenDett.Anno")), kTipoIntero) +
           QStringLiteral(" AND PreVenDett.NumRif = ") +
           Lett(recs.LeggiCampo(psRPreDet, QStringLiteral("PreVenDett.NumRif")), kTipoLungo) +
           QStringLiteral(" AND PreVenDett.RigLiv = ") +
           Lett(recs.LeggiCampo(psRPreDet, QStringLiteral("PreVenDett.RigLiv")), kTipoLungo);
}

// Anno and NumRif come from the row's columns, while RigLiv and both levels come from PreVenLiv's.
// So the record must come from the levels SELECT, which carries both tables.
QString scEvaPrev::PrepSqlRilettPreDettLiv(const QString& psRPreDet) {
    GestRecordset& recs = Recs();
    return QStringLiteral("SELECT PreVenLiv.* FROM PreVenLiv WHERE PreVenLiv.Anno = ") +
           Lett(recs.LeggiCampo(psRPreDet, QStringLiteral("PreVenDett.Anno")), kTipoIntero) +
           QStringLiteral(" AND PreVenLiv.NumRif = ") +
           Lett(recs.LeggiCampo(psRPreDet, QStringLiteral("PreVenDett.NumRif")), kTipoLungo) +
           QStringLiteral(" AND PreVenLiv.RigLiv = ") +
           Lett(recs.LeggiCampo(psRPreDet, QStringLiteral("PreVenLiv.RigLiv")), kTipoLungo) +
           QStringLiteral(" AND PreVenLiv.Livello1 = ") +
           Lett(recs.LeggiCampo(psRPreDet, QStringLiteral("PreVenLiv.Livello1")), kTipoTesto) +
           QStringLiteral(" AND PreVenLiv.Livello2 = ") +
           Lett(recs.LeggiCampo(psRPreDet, QStringLiteral("PreVenLiv.Livello2")), kTipoTesto);
}
