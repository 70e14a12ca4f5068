// Committed and ordered quantities of the articles' yearly progressives.
#include "details/ProgImpegni.h"

#include "company/CalcoliIva.h"
#include "company/ContestoAzienda.h"
#include "company/Livelli.h"
#include "run/SqlRun.h"
#include "stock/ArticoliRighe.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/CodiciTipo.h"
#include "suite/values/ConfrontaTesti.h"

#include <utility>
#include <vector>

namespace {

// A stored total counts as zero or less below half the last of 8 decimals: the columns hold
// doubles, and a sum that should be 0 may come out as 1e-12.
const QString kSoglia = QStringLiteral("0.000000005");

struct Campi {
    QString qta, val, valLire;
};

Campi CampiLato(bool fornitore) {
    if (fornitore) {
        return {QStringLiteral("QtaOrdFor"), QStringLiteral("ValOrdFor"),
                QStringLiteral("ValOrdForLire")};
    }
    return {QStringLiteral("QtaImpCli"), QStringLiteral("ValImpCli"),
            QStringLiteral("ValImpCliLire")};
}

std::pair<QString, QString> LivelliProg(const QString& l1, const QString& l2) {
    if (l1.isEmpty()) {
        return {kLivelloVuoto, kLivelloVuoto};
    }
    return {l1, l2.isEmpty() ? kLivelloVuoto : l2};
}

QString Lit(const Variant& v) {
    return UtilDbase::FormattaSql(v);
}

}  // namespace

ImportiImpegno CalcImportiImpegno(const ContestoAzienda& az, const ArgProgImpegni& a) {
    const Currency totale = a.pvQtaRiga.valuta();
    Currency q = a.pvQta.valuta();
    if (a.pbStorno && Uguale(a.psASaldo, "S")) {
        q = totale - a.pvQtaEvasaPrec.valuta();
    } else if (!a.pbStorno && a.pbResiduo) {
        q = totale - a.pvQtaEvasa.valuta();
    }

    ImportiImpegno r;
    r.q = q;
    // The values follow the quantity booked: nothing booked, no value; values that belong to
    // no quantity have no share to give.
    if (q != Currency() && totale != Currency()) {
        if (q == totale) {
            r.v = a.pvValEuro.valuta();
            r.w = a.pvValLire.valuta();
        } else {
            const double quota = q.toDouble() / totale.toDouble();
            r.v = Currency::daDouble(a.pvValEuro.valuta().toDouble() * quota);
            r.w = Currency::daDouble(a.pvValLire.valuta().toDouble() * quota);
        }
        if (Uguale(a.psPrezziIvati, "S") &&
            (Uguale(a.psTipoIva, "0") || Uguale(a.psTipoIva, "1"))) {
            r.v = Currency::daDouble(ScorporaIva(az, Variant(r.v), a.pvAliquota, az.giNumDecEuro));
            r.w = Currency::daDouble(ScorporaIva(az, Variant(r.w), a.pvAliquota, az.giNumDecLire));
        }
    }
    if (a.pbStorno) {
        r.q = -r.q;
        r.v = -r.v;
        r.w = -r.w;
    }
    return r;
}

void AggProgImpegni(const ContestoAzienda& az, const ArgProgImpegni& a) {
    GestRecordset recs;
    QString chiave;
    AggProgImpegniRs(az, a, recs, chiave, false);
}

void AggProgImpegniRs(const ContestoAzienda& az, const ArgProgImpegni& a, GestRecordset& pgRecs,
                      QString& psChiave, bool pbRiusa) {
    if (!Uguale(a.psArtMag.trimmed(), "S") || Uguale(a.psCarScar.trimmed(), "N")) {
        return;
    }
    const Campi c = CampiLato(a.pbFornitore);
    const auto livelli = LivelliProg(a.psLivello1, a.psLivello2);
    const ImportiImpegno imp = CalcImportiImpegno(az, a);

    const QString chiave = QStringLiteral(" And Magazzino=") + Lit(a.psMagazzino) +
                           QStringLiteral(" And Articolo=") + Lit(a.psArticolo) +
                           QStringLiteral(" And Livello1=") + Lit(livelli.first) +
                           QStringLiteral(" And Livello2=") + Lit(livelli.second);
    const QString anno = Lett(a.piAnno, kTipoIntero);
    const QString nuovaQta =
        QStringLiteral("COALESCE(") + c.qta + QStringLiteral(", 0) + ") + Lit(imp.q);
    const auto valore = [&](const QString& campo, Currency delta) {
        return campo + QStringLiteral(" = CASE WHEN ") + nuovaQta + QStringLiteral(" < ") +
               kSoglia + QStringLiteral(" THEN 0 ELSE COALESCE(") + campo +
               QStringLiteral(", 0) + ") + Lit(delta) + QStringLiteral(" END");
    };
    // A reverse leaves alone the later years that have nothing committed left.
    const QString salta = a.pbStorno ? QStringLiteral(" And (Anno=") + anno +
                                           QStringLiteral(" Or COALESCE(") + c.qta +
                                           QStringLiteral(", 0) >= ") + kSoglia + u')'
                                     : QString();
    // The value columns are set from the old quantity plus the delta: in an update every
    // right-hand side reads the row as it was.
    const QString aggiorna =
        QStringLiteral("update ArticoliProg set ") + c.qta + QStringLiteral(" = ") + nuovaQta +
        QStringLiteral(", ") + valore(c.val, imp.v) + QStringLiteral(", ") +
        valore(c.valLire, imp.w) + QStringLiteral(" where Anno>=") + anno + chiave + salta;

    AmbitoTrans ambito = az.db.IniziaTrans();
    if (a.pbCreaMancante) {
        // The year's own row, looked up by its key; another workstation may create it
        // meanwhile, and then its row is the one booked.
        const QString cerca =
            QStringLiteral("Select Anno from ArticoliProg where Anno=") + anno + chiave;
        if (pbRiusa) {
            pgRecs.ImpostaRs(psChiave, cerca, kRsModificabile);
        } else {
            psChiave = pgRecs.ApriRs(az.db, psChiave, cerca, false, kRsSoloLettura);
        }
        const bool manca = pgRecs.NessunRecord(psChiave);
        if (!pbRiusa) {
            pgRecs.ChiudiRs(psChiave);
        }
        if (manca) {
            CreaRigaSeManca(az, QStringLiteral("ArticoliProg"),
                            {{QStringLiteral("Anno"), Variant(a.piAnno)},
                             {QStringLiteral("Magazzino"), Variant(a.psMagazzino)},
                             {QStringLiteral("Articolo"), Variant(a.psArticolo)},
                             {QStringLiteral("Livello1"), Variant(livelli.first)},
                             {QStringLiteral("Livello2"), Variant(livelli.second)}});
        }
    }
    az.db.EseguiSql(aggiorna);
    ambito.Conferma();
}
