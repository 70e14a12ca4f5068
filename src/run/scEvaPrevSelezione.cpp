// The quote selection: which quote headers a run takes, joined with their master rows.
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"

#include "company/ContestoAzienda.h"

#include "company/AiutoUtilPrg.h"
#include "suite/db/Dialetto.h"
#include "suite/db/UtilDbase.h"

namespace {

// Local shorthand over UtilDbase::Vuoto, used for every optional bound below.
bool Vuoto(const Variant& v) {
    return UtilDbase::Vuoto(v);
}

// " and PreVenTest.Colonna >=" + literal, when the bound is given.
void LimiteData(QString& sql, const char* colonna, const char* op, const Variant& limite) {
    if (!Vuoto(limite)) {
        sql += QStringLiteral(" and PreVenTest.%1 %2 ")
                   .arg(QLatin1String(colonna), QLatin1String(op)) +
               Lett(limite, kTipoData);
    }
}

// Zero or a negative value means no bound. Example: olNumRifDa 0 adds nothing, 150 adds " and
// PreVenTest.NumRif >= " followed by the literal of 150.
void LimiteNumero(QString& sql, const char* colonna, const char* op, int32_t limite) {
    if (limite > 0) {
        sql += QStringLiteral(" and PreVenTest.%1 %2 ")
                   .arg(QLatin1String(colonna), QLatin1String(op)) +
               Lett(limite, kTipoLungo);
    }
}

// The customer account of the header as one text, a Null part taken as "".
QString ContoCliente(const Dialetto& d) {
    return d.Concatena({QStringLiteral("PreVenTest.GruppoCli"),
                        QStringLiteral("PreVenTest.MastroCli"),
                        QStringLiteral("PreVenTest.ContoCli")});
}

// A bound typed with or without "-" separators compares with the joined header columns.
QString LimiteCliente(const Dialetto& d, const QString& codice, const char* op) {
    // SeparaConto splits the typed code into group, ledger and account. The parts are joined with
    // no separator, matching the joined header columns.
    QString g, m, c;
    SeparaConto(codice, g, m, c);
    return QStringLiteral(" and ") +
           d.ConfrontoTesto(ContoCliente(d), QString::fromLatin1(op), Lett(g + m + c, kTipoTesto));
}

// The columns of the fixed notes under the names the readers use ("NoteFisse2.SuEvasione"):
// the three aliases of one table must stay apart by name.
QString ColonneNoteFisse() {
    // Six columns: NotaFissa and SuEvasione for each of NoteFisse1 to NoteFisse3. Example: ",
    // NoteFisse2.SuEvasione AS "NoteFisse2.SuEvasione"".
    QString s;
    for (int n = 1; n <= 3; ++n) {
        for (const char* colonna : {"NotaFissa", "SuEvasione"}) {
            s += QStringLiteral(", NoteFisse%1.%2 AS \"NoteFisse%1.%2\"")
                     .arg(n)
                     .arg(QLatin1String(colonna));
        }
    }
    return s;
}

}  // namespace

// The WHERE clause of the automatic selection. It starts with headers not evaded (Null Stato
// counts as open), dated no later than the evasion date, and not marked internal.
QString scEvaPrev::PrepSqlWhere() const {
    const Dialetto& d = Azienda().db.DialettoDb();
    QString sql = QStringLiteral(" Where (PreVenTest.Stato <> ") +
                  Lett(QStringLiteral("E"), kTipoTesto) +
                  QStringLiteral(" OR PreVenTest.Stato Is Null)");
    sql += QStringLiteral(" and PreVenTest.DataRif <= ") + Lett(otDataEvasione, kTipoData);
    sql += QStringLiteral(" and PreVenTest.Interno <> ") + Lett(QStringLiteral("S"), kTipoTesto);
    // Outside a retail run, only headers with a customer group are taken.
    if (!obEvACorrisp) {
        sql += QStringLiteral(" and (not (PreVenTest.GruppoCli is null))");
    }
    // A code made only of spaces counts as no filter.
    if (!osFattDocPre.trimmed().isEmpty()) {
        sql += QStringLiteral(" and PreVenTest.FattDocumento = ") + Lett(osFattDocPre, kTipoTesto);
    }
    if (!Vuoto(osMoneta)) {
        sql += QStringLiteral(" and PreVenTest.Moneta = ") + Lett(osMoneta, kTipoTesto);
    }
    if (!Vuoto(osCliDa)) {
        sql += LimiteCliente(d, osCliDa, ">=");
    }
    if (!Vuoto(osCliA)) {
        sql += LimiteCliente(d, osCliA, "<=");
    }
    // The header passes only if one of its open rows falls in the article range. A Null StatoRiga
    // counts as open here too.
    if (!Vuoto(osArticoloDa) || !Vuoto(osArticoloA)) {
        // A quote with an open row in the article range.
        sql += QStringLiteral(" and EXISTS (SELECT 1 FROM PreVenDett") +
               QStringLiteral(" WHERE PreVenDett.Anno = PreVenTest.Anno") +
               QStringLiteral(" AND PreVenDett.NumRif = PreVenTest.NumRif") +
               QStringLiteral(" AND (PreVenDett.StatoRiga <> ") +
               Lett(QStringLiteral("E"), kTipoTesto) +
               QStringLiteral(" OR PreVenDett.StatoRiga IS NULL)");
        if (!Vuoto(osArticoloDa)) {
            sql += QStringLiteral(" AND PreVenDett.Articolo >= ") + Lett(osArticoloDa, kTipoTesto);
        }
        if (!Vuoto(osArticoloA)) {
            sql += QStringLiteral(" AND PreVenDett.Articolo <= ") + Lett(osArticoloA, kTipoTesto);
        }
        sql += u')';
    }
    // Unlike the article test, the row branch here does not look at StatoRiga. A header passes as
    // soon as any of its rows has a date in range.
    if (!Vuoto(ovDataConsDa) || !Vuoto(ovDataConsA)) {
        // The header's delivery date in the range, or one of its rows'.
        QStringList testata, righe;
        if (!Vuoto(ovDataConsDa)) {
            testata << QStringLiteral("PreVenTest.DataCons >= ") + Lett(ovDataConsDa, kTipoData);
            righe << QStringLiteral("PreVenDett.DataCons >= ") + Lett(ovDataConsDa, kTipoData);
        }
        if (!Vuoto(ovDataConsA)) {
            testata << QStringLiteral("PreVenTest.DataCons <= ") + Lett(ovDataConsA, kTipoData);
            righe << QStringLiteral("PreVenDett.DataCons <= ") + Lett(ovDataConsA, kTipoData);
        }
        sql += QStringLiteral(" and ((") + testata.join(QStringLiteral(" and ")) +
               QStringLiteral(") or EXISTS (SELECT 1 FROM PreVenDett") +
               QStringLiteral(" WHERE PreVenTest.Anno = PreVenDett.Anno") +
               QStringLiteral(" AND PreVenTest.NumRif = PreVenDett.NumRif AND ") +
               righe.join(QStringLiteral(" AND ")) + QStringLiteral("))");
    }
    LimiteData(sql, "DataRif", ">=", ovDataRifDa);
    // The upper bound of the reference date, under the evasion date that caps it anyway.
    LimiteData(sql, "DataRif", "<=", ovDataRifA);
    // Number bounds go through LimiteNumero, so a zero bound leaves that side open.
    LimiteNumero(sql, "NumRif", ">=", olNumRifDa);
    LimiteNumero(sql, "NumRif", "<=", olNumRifA);
    LimiteData(sql, "DataDoc", ">=", ovDataDocDa);
    LimiteData(sql, "DataDoc", "<=", ovDataDocA);
    LimiteNumero(sql, "NumDoc", ">=", olNumDocDa);
    LimiteNumero(sql, "NumDoc", "<=", olNumDocA);
    // IniziaCon is asked for a prefix match of Descrizione against the typed text.
    if (!osInDesc.isEmpty()) {
        sql += QStringLiteral(" and ") +
               d.IniziaCon(QStringLiteral("PreVenTest.Descrizione"), osInDesc);
    }
    return sql;
}

// Builds the header query in one of three modes. pbJoinSel takes the run user's manual selection,
// a non-zero piAnnoOrd takes that single quote, and otherwise PrepSqlWhere filters. Sorting is
// left to PrepSqlOrder.
QString scEvaPrev::PrepSqlSelPre(bool pbJoinSel, int16_t piAnnoOrd, int32_t plNumRifOrd) const {
    // With no evasion document type set, the document's own evasion document is joined a second
    // time, and its DoveStampoDesLung is returned as Doc2DoveDesLung.
    const bool senzaTipoEva = Vuoto(osTipoDocEva);
    QString sql =
        QStringLiteral("SELECT PreVenTest.*, Monete.*, FattDocumenti.*") + ColonneNoteFisse() +
        QStringLiteral(", PianoConti.Bolli, PianoConti.SpeseBan, PianoConti.StRifOrd") +
        QStringLiteral(", PianoConti.Descrizione, PianoConti.PrezzoDDT, PianoConti.RagDDT") +
        QStringLiteral(", PianoConti.StRifCli, PianoConti.RagRB, PianoConti.FECodIPA") +
        QStringLiteral(", PianoConti.IndAmm, PianoConti.DicIntenti") +
        QStringLiteral(", Pagamenti.NotaFissa, Pagamenti.FeBanca");
    if (senzaTipoEva) {
        sql += QStringLiteral(", FattDocumenti2.DoveStampoDesLung AS Doc2DoveDesLung");
    }
    // Outer joins only: every header (or manual choice) comes back, master row or not.
    if (pbJoinSel) {
        sql += QStringLiteral(" FROM PreVenEvaTest LEFT JOIN PreVenTest") +
               QStringLiteral(" ON PreVenEvaTest.Anno = PreVenTest.Anno") +
               QStringLiteral(" AND PreVenEvaTest.NumRif = PreVenTest.NumRif");
    } else {
        sql += QStringLiteral(" FROM PreVenTest");
    }
    // The customer's chart-of-accounts row is matched on all three parts of the account.
    sql +=
        QStringLiteral(
            " LEFT JOIN FattDocumenti ON PreVenTest.FattDocumento = FattDocumenti.FattDocumento") +
        QStringLiteral(" LEFT JOIN Monete ON PreVenTest.Moneta = Monete.Moneta") +
        QStringLiteral(" LEFT JOIN Pagamenti ON PreVenTest.Pagamento = Pagamenti.Pagamento") +
        QStringLiteral(
            " LEFT JOIN NoteFisse AS NoteFisse1 ON PreVenTest.NumNota1 = NoteFisse1.NotaFissa") +
        QStringLiteral(
            " LEFT JOIN NoteFisse AS NoteFisse2 ON PreVenTest.NumNota2 = NoteFisse2.NotaFissa") +
        QStringLiteral(
            " LEFT JOIN NoteFisse AS NoteFisse3 ON PreVenTest.NumNota3 = NoteFisse3.NotaFissa") +
        QStringLiteral(" LEFT JOIN PianoConti ON PreVenTest.GruppoCli = PianoConti.Gruppo") +
        QStringLiteral(" AND PreVenTest.MastroCli = PianoConti.Mastro") +
        QStringLiteral(" AND PreVenTest.ContoCli = PianoConti.Conto");
    if (senzaTipoEva) {
        sql += QStringLiteral(" LEFT JOIN FattDocumenti AS FattDocumenti2") +
               QStringLiteral(" ON FattDocumenti.FattDocEvasione = FattDocumenti2.FattDocumento");
    }
    // Only the quotes this run's user marked "S" in the selection table.
    if (pbJoinSel) {
        sql += QStringLiteral(" WHERE PreVenEvaTest.Utente = ") +
               Lett(UtenteRun(Azienda()), kTipoTesto) +
               QStringLiteral(" AND PreVenEvaTest.Selez = ") +
               Lett(QStringLiteral("S"), kTipoTesto);
    } else if (piAnnoOrd != 0) {
        sql += QStringLiteral(" WHERE PreVenTest.Anno = ") + Lett(piAnnoOrd, kTipoIntero) +
               QStringLiteral(" AND PreVenTest.NumRif = ") + Lett(plNumRifOrd, kTipoLungo);
    } else {
        sql += PrepSqlWhere();
    }
    return sql;
}

// The ORDER BY of the header query: the listed header columns, each with NULLS FIRST, then NumRif.
QString scEvaPrev::PrepSqlOrder() const {
    QStringList colonne = {QStringLiteral("GruppoCli"), QStringLiteral("MastroCli"),
                           QStringLiteral("ContoCli"), QStringLiteral("MagazzProv")};
    // With split payment every quote counts as IvaSosp "N", so the column orders nothing.
    if (oiSplitPay != 2) {
        colonne << QStringLiteral("IvaSosp");
    }
    colonne << QStringLiteral("PrezziIvati") << QStringLiteral("Iva") << QStringLiteral("Pagamento")
            << QStringLiteral("ScontoPag") << QStringLiteral("Banca") << QStringLiteral("RagSoc")
            << QStringLiteral("IndSped") << QStringLiteral("IndirizzoSped")
            << QStringLiteral("Vettore") << QStringLiteral("Resa") << QStringLiteral("Agente1")
            << QStringLiteral("Agente2") << QStringLiteral("Moneta") << QStringLiteral("MagazzDest")
            << QStringLiteral("Contratto") << QStringLiteral("CIG") << QStringLiteral("CUP")
            << QStringLiteral("ScoPagSuDett") << QStringLiteral("PdcDicIntenti");
    // The grouping counts a missing value as an empty one: missing values sort first on
    // every engine (a server puts them last by default), next to the empty ones.
    QString sql = QStringLiteral(" Order by ");
    // Example: " Order by PreVenTest.GruppoCli NULLS FIRST,PreVenTest.MastroCli NULLS FIRST, ...
    // PreVenTest.PdcDicIntenti NULLS FIRST,". The trailing comma is closed by NumRif below.
    for (const QString& c : colonne) {
        sql += QStringLiteral("PreVenTest.") + c + QStringLiteral(" NULLS FIRST,");
    }
    // NumRif comes last, so headers equal on every listed column come out in number order.
    return sql + QStringLiteral("PreVenTest.NumRif");
}
