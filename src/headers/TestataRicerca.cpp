// The search for an open target header that the current quote may join.
#include "headers/TestataEvasione.h"

#include "company/ContestoAzienda.h"
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"
#include "suite/db/Dialetto.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"

namespace {

// " AND Col=<literal>". The record layer stores an empty text as Null, and a header written
// by another program may hold Null where this one writes 0: an empty text or a zero matches
// both, so that two quotes without, say, a bank still share a document.
QString Condizione(const QString& colonna, const Variant& valore) {
    // Kept for the general case only; the two empty cases below build their own bracketed OR
    // instead of this prefix.
    const QString uguale = QStringLiteral(" AND ") + colonna + QStringLiteral("=");
    // An empty or Null value on the quote gives a condition true for the empty-text literal or
    // Null: a quote with no Banca yields " AND (Banca = <empty text> OR Banca is null)".
    if (valore.isVuotoONull() || (valore.isTesto() && valore.testo().isEmpty())) {
        return QStringLiteral(" AND (") + colonna + QStringLiteral(" = ") +
               Lett(QString(), kTipoTesto) + QStringLiteral(" OR ") + colonna +
               QStringLiteral(" is null)");
    }
    // A numeric zero is treated the same way against the long literal 0, so PercRitAcc 0 on the
    // quote matches a header holding 0 or Null.
    if (valore.isNumero() && valore.numero() == 0) {
        return QStringLiteral(" AND (") + colonna + QStringLiteral(" = ") + Lett(0, kTipoLungo) +
               QStringLiteral(" OR ") + colonna + QStringLiteral(" is null)");
    }
    // Any other value must match exactly, with its literal built by Lett from the value's own
    // kind.
    return uguale + Lett(valore, 0);
}

}  // namespace

// Builds the statement whose first match is the header to join. Every condition narrows with AND,
// so one differing column (for example a different agent) sends the quote to a new header. Its
// rate and language come from stage 1 and are passed in rather than read again.
QString PrepSqlRicercaTestata(const scEvaPrev& e, const PreventivoInCorso& s, GestRecordset& recs,
                              double cambio, const QString& lingua) {
    const QString& t = s.msTabTesta;
    // Reads the quote's PreVenTest column of that name from its recordset.
    const auto pre = [&](const char* colonna) {
        return recs.LeggiCampo(s.msKeyPre, QStringLiteral("PreVenTest.") + QLatin1String(colonna));
    };
    // Requires the header column to equal the quote's column of the same name, with the empty/zero
    // widening of Condizione.
    const auto stessa = [&](const char* colonna) {
        return Condizione(QLatin1String(colonna), pre(colonna));
    };
    const bool fatturaOBolla = Uguale(e.osDocEvaTipo, "F") || Uguale(e.osDocEvaTipo, "B");

    // Only headers whose Stato is empty or Null are candidates.
    QString sql = QStringLiteral("select * from ") + t + QStringLiteral(" Where");
    sql += QStringLiteral(" (") + t + QStringLiteral(".Stato = ") + Lett(QString(), kTipoTesto) +
           QStringLiteral(" or ") + t + QStringLiteral(".Stato is null)");
    // Invoices and delivery notes are grouped by document date unless the company setting
    // RaggrDataRif is "N". An unset setting reads as empty, so the date filter applies.
    if (fatturaOBolla) {
        if (!Uguale(e.Azienda()
                        .LeggiPersonal(QStringLiteral("EvasionePrev"),
                                       QStringLiteral("RaggrDataRif"), QString())
                        .testo(),
                    "N")) {
            sql += QStringLiteral(" AND DataRif =") + Lett(e.otDataEvasione, kTipoData);
        }
    } else {
        // Other document types may only join a header that has no number yet (NumDoc 0 or Null).
        sql += QStringLiteral(" AND (NumDoc =") + Lett(0, kTipoLungo) +
               QStringLiteral(" or NumDoc is null)");
    }
    sql += QStringLiteral(" and Anno =") + Lett(e.oiAnno, kTipoIntero);
    sql += QStringLiteral(" and FattDocumento =") + Lett(e.osTipoDocEva, kTipoTesto);
    const QString indSped = pre("IndSped").testo();
    // A shipping-address code decides alone. Without one, the name and address text must match,
    // and the header must have no code either.
    if (!indSped.isEmpty()) {
        sql += QStringLiteral(" AND IndSped =") + Lett(indSped, kTipoTesto);
    } else {
        sql += stessa("RagSoc") + stessa("IndirizzoSped") +
               QStringLiteral(" AND (IndSped is null OR IndSped = ") + Lett(QString(), kTipoTesto) +
               QStringLiteral(")");
    }
    sql += stessa("GruppoCli") + stessa("MastroCli") + stessa("ContoCli");
    sql += QStringLiteral(" AND RagOrd =") + Lett(s.msRagOrd, kTipoTesto);
    sql += stessa("MagazzProv");
    // With split payment mode 2 the header was written with IvaSosp "N" (see ScriviValoriTestata),
    // so it is matched on that rather than on the quote's value.
    if (e.oiSplitPay == 2) {
        sql += QStringLiteral(" AND IvaSosp=") + Lett(QStringLiteral("N"), kTipoTesto);
    } else {
        sql += stessa("IvaSosp");
    }
    for (const char* c : {"Iva", "Pagamento", "PrezziIvati", "ScontoPag", "Banca", "Vettore",
                          "Resa", "Agente1", "Agente2", "Moneta"}) {
        sql += stessa(c);
    }
    // Compared with the rate settled in stage 1, which may differ from the quote's own Cambio
    // column.
    sql += QStringLiteral(" AND Cambio=") + Lett(cambio, kTipoDoppio);
    if (UtilDbase::Vuoto(lingua)) {
        sql += QStringLiteral(" AND (Lingua is null OR Lingua =") + Lett(lingua, kTipoTesto) +
               QStringLiteral(") ");
    } else {
        sql += QStringLiteral(" AND Lingua=") + Lett(lingua, kTipoTesto);
    }
    // A quote without withholding tax matches a header whose percentage is 0 or missing.
    sql += stessa("PercRitAcc");
    // The contract separates headers only under grouping "C" or for orders; otherwise quotes of
    // different contracts may share a header.
    if (Uguale(s.msRagOrd, "C") || Uguale(e.osDocEvaTipo, "O")) {
        sql += stessa("Contratto");
    }
    sql += stessa("CIG") + stessa("CUP") + stessa("ScoPagSuDett");
    // A quote with a declaration needs the same numeric code. Without one, the header must have
    // none, unless msDicIntentiVerif is "S", in which case any value is accepted.
    const Variant dicIntenti = recs.ValoreCampo(s.msKeyPre, u"PreVenTest.PdcDicIntenti");
    if (!dicIntenti.isVuotoONull()) {
        // The code is a number in the header tables.
        sql += QStringLiteral(" AND PdcDicIntenti=") + Lett(dicIntenti, kTipoLungo);
    } else if (!Uguale(s.msDicIntentiVerif, "S")) {
        sql += QStringLiteral(" AND PdcDicIntenti is null");
    }
    return e.Azienda().db.DialettoDb().PrimeRighe(sql, 1);
}
