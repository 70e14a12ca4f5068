/*
 * Tests follow a fixed order. Causale writes the reason, Riga or RigaLivello stages one row and
 * fills the posting state, Apri opens the recordsets into recs, and the test then hands tes and
 * dett to the row posting. Valori and Righe read back what it wrote. Apri's header select
 * inner-joins MagCausali, so without a prior Causale it finds no header. Riga and RigaLivello each
 * empty staging first, so only the last row staged is seen.
 */
#pragma once
// One movement row posted into the article tables, as the row posting drives the article
// updates: movement 2026/1 of 2 April 2026 (warehouses 01 -> 02, supplier 20 01 000007)
// under a reason each test sets, its staged rows joined with their articles, the cost row
// of the article, and the posting state filled with the row's quantity and values.

#include "AmbienteStock.h"
#include "company/ArrotondaTabelle.h"
#include "stock/ArticoliRighe.h"
#include "stock/StatoPosting.h"
#include "suite/db/UtilDbase.h"

#include <QStringList>

// Extends the stock fixture with the article-side tables and two articles, one plain and one with
// FlagLivLis 1.
class AmbienteArticoli : public AmbienteStock {
public:
    // The article, cost, list, currency, VAT and chart tables join the stock ones, and a test adds
    // more through altreTabelle.
    explicit AmbienteArticoli(DbProva::Motore motore, const QStringList& altreTabelle = {})
        : AmbienteStock(motore,
                        QStringList{QStringLiteral("ArticoliProg"), QStringLiteral("ArticoliCosti"),
                                    QStringLiteral("ArticoliFor"), QStringLiteral("ArtListini"),
                                    QStringLiteral("Listini"), QStringLiteral("Monete"),
                                    QStringLiteral("TabIva"), QStringLiteral("PianoConti")} +
                            altreTabelle) {
        db.Inserisci(QStringLiteral("Articoli"), QStringLiteral(R"(
            Articolo | Descrizione | ArtMag | FlagLivLis
            ART1     | Sedia       | S      | 0
            ART2     | Maglia      | S      | 1)"));
        // The header names reason PROVA, which is the key Causale always writes, and has exchange
        // rate 1 and no expenses.
        db.Inserisci(QStringLiteral("MovMagTes"), QStringLiteral(R"(
            Anno | NumReg | DataReg    | MagCausale | MagazzinoProv | MagazzinoDest | GruppoCliFor | MastroCliFor | ContoCliFor | Moneta | Cambio | ImportoSpese
            2026 | 1      | 2026-04-02 | PROVA      | 01            | 02            | 20           | 01           | 000007      | Euro   | 1      | 0)"));
        host.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("S");
    }

    // The reason of the movement: "Column=value" pairs over an empty reason.
    void Causale(const QStringList& campi) {
        // Deleting first leaves exactly one reason, so a test can call Causale again inside a loop
        // of cases.
        db.Esegui(QStringLiteral("delete from MagCausali"));
        QStringList colonne{QStringLiteral("MagCausale")}, valori{QStringLiteral("'PROVA'")};
        for (const QString& c : campi) {
            // Each pair splits at its first '=', so a value may itself contain '='.
            const qsizetype i = c.indexOf(u'=');
            colonne << c.left(i);
            // Values go through FormattaSql while the key 'PROVA' is written already quoted.
            valori << UtilDbase::FormattaSql(c.mid(i + 1));
        }
        db.Esegui(QStringLiteral("insert into MagCausali (%1) values (%2)")
                      .arg(colonne.join(u','), valori.join(u',')));
    }
    // A staged detail row (RigLiv 1) of ART1, or a level row (with its detail row) of ART2.
    void Riga(double qta, double valEuro, double valLire, double unitario = 0) {
        db.Esegui(QStringLiteral("delete from MovMagDettApp"));
        // The quantity fills both Qta and QtaAggMag, and the euro value fills both ValTotale and
        // ValEuro. For example, Riga(10, 50, 96814, 5) stages Qta 10, QtaAggMag 10, ValUnitario 5,
        // ValTotale 50, ValLire 96814 and ValEuro 50.
        db.Esegui(
            QStringLiteral("insert into MovMagDettApp (Anno, NumReg, RigLiv, Articolo, UM, Qta, "
                           "QtaAggMag, ValUnitario, ValTotale, ValLire, ValEuro, FlagStato) values "
                           "(2026, 1, 1, 'ART1', 'PZ', %1, %1, %2, %3, %4, %3, '0')")
                .arg(UtilDbase::FormattaSql(qta), UtilDbase::FormattaSql(unitario),
                     UtilDbase::FormattaSql(valEuro), UtilDbase::FormattaSql(valLire)));
        // The posting state mirrors the staged row, with the lire unit value left at 0.
        Stato(qta, valEuro, valLire, unitario);
    }
    void RigaLivello(const QString& l1, const QString& l2, double qta, double valEuro,
                     double valLire, double unitario = 0) {
        db.Esegui(QStringLiteral("delete from MovMagDettApp"));
        db.Esegui(QStringLiteral("delete from MovMagLivApp"));
        // The detail row of ART2 on RigLiv 2 carries only the quantity; units and values sit on
        // its level row.
        db.Esegui(QStringLiteral("insert into MovMagDettApp (Anno, NumReg, RigLiv, Articolo, Qta) "
                                 "values (2026, 1, 2, 'ART2', %1)")
                      .arg(UtilDbase::FormattaSql(qta)));
        db.Esegui(QStringLiteral(
                      "insert into MovMagLivApp (Anno, NumReg, RigLiv, Livello1, Livello2, UM, "
                      "Qta, QtaAggMag, ValUnitario, ValTotale, ValLire, ValEuro, FlagStato) "
                      "values (2026, 1, 2, %1, %2, 'PZ', %3, %3, %4, %5, %6, %5, '0')")
                      .arg(UtilDbase::FormattaSql(l1), UtilDbase::FormattaSql(l2),
                           UtilDbase::FormattaSql(qta), UtilDbase::FormattaSql(unitario),
                           UtilDbase::FormattaSql(valEuro), UtilDbase::FormattaSql(valLire)));
        Stato(qta, valEuro, valLire, unitario);
    }

    // The header, the row and the cost row open as the row posting opens them.
    void Apri(bool livello = false) {
        // Each ApriRs call passes the member's previous key and keeps the key returned, so calling
        // Apri again reuses the same slots in recs.
        tes = recs.ApriRs(db.Conn(), db.Nome(), tes,
                          QStringLiteral("Select MovMagTes.*,MagCausali.* from  MovMagTes INNER "
                                         "JOIN MagCausali ON MovMagTes.MagCausale = "
                                         "MagCausali.MagCausale Where MovMagTes.anno = 2026 And "
                                         "MovMagTes.numreg = 1"),
                          false, kRsModificabile);
        const QString articoli = QStringLiteral(
            ", Articoli.LivGruppo1, Articoli.ArtMag, Articoli.FlagLivLis, Articoli.GruppoForAb, "
            "Articoli.MastroForAb, Articoli.ContoForAb from ");
        // tab names the staging table whose columns the row select leads with, matching livello.
        tab = livello ? QStringLiteral("MovMagLivApp") : QStringLiteral("MovMagDettApp");
        // The level select joins each level row to its detail row on year, number and RigLiv, then
        // to Articoli through the detail row's article. The plain select joins the detail row to
        // Articoli directly. Either way, a staged row whose article is not in Articoli is not
        // selected.
        dett = recs.ApriRs(
            db.Conn(), db.Nome(), dett,
            livello ? QStringLiteral("Select MovMagLivApp.*, MovMagDettApp.Articolo") + articoli +
                          QStringLiteral(
                              " (MovMagLivApp Inner Join MovMagDettApp ON (MovMagDettApp.NumReg "
                              "= MovMagLivApp.NumReg) AND (MovMagDettApp.Anno = "
                              "MovMagLivApp.Anno) AND (MovMagDettApp.RigLiv = "
                              "MovMagLivApp.RigLiv)) Inner Join Articoli ON "
                              "(MovMagDettApp.Articolo = Articoli.Articolo) Where "
                              "MovMagDettApp.Anno = 2026 AND MovMagDettApp.NumReg = 1")
                    : QStringLiteral("Select MovMagDettApp.*") + articoli +
                          QStringLiteral(" MovMagDettApp Inner Join Articoli ON "
                                         "(MovMagDettApp.Articolo = Articoli.Articolo) Where "
                                         "MovMagDettApp.Anno = 2026 AND MovMagDettApp.NumReg = 1"),
            false, kRsModificabile);
        // The cost select is always for ART1, even when a level row of ART2 is staged.
        costi = recs.ApriRs(db.Conn(), db.Nome(), costi,
                            QStringLiteral("Select * from ArticoliCosti where Anno = 2026 and "
                                           "Articolo = 'ART1' and Livello1 = '~ç~' and Livello2 "
                                           "= '~ç~'"),
                            false, kRsModificabile);
    }

    // Columns of a table's rows ("-" for Null), ordered by the first.
    QStringList Valori(const QString& tabella, const QStringList& colonne,
                       const QString& dove = QStringLiteral("1=1")) {
        // The columns asked for also order the rows, the first one leading. For example,
        // Valori("MovMagDett", {"RigLiv","Qta"}) runs "select * from MovMagDett where 1=1 order by
        // RigLiv,Qta".
        return Righe(QStringLiteral("select * from %1 where %2 order by %3")
                         .arg(tabella, dove, colonne.join(u',')),
                     colonne);
    }

    // recs holds the recordsets Apri opens, and tes, dett and costi are their keys.
    GestRecordset recs;
    QString tes, dett, costi, tab;

private:
    // No rounding brackets: converted prices round to the currency's decimals.
    static TabellaArrot SenzaArrotondamenti() {
        return TabellaArrot{{}, {}, {QStringLiteral("Nessuno")}, 1};
    }
    // The lire and euro rounding tables stay at SenzaArrotondamenti while the fixture lives.
    GlobaleProva<TabellaArrot> m_arrotLire{gTabArrotLire, SenzaArrotondamenti()};
    GlobaleProva<TabellaArrot> m_arrotEuro{gTabArrotEuro, SenzaArrotondamenti()};
    // Each test starts with an empty posting state.
    GlobaleProva<StatoPostingMov> m_stato{StatoPosting(), StatoPostingMov()};

    // Static because it touches only the shared posting state; the row helpers call it right after
    // staging.
    static void Stato(double qta, double valEuro, double valLire, double unitario,
                      double unitarioLire = 0) {
        StatoPostingMov& s = StatoPosting();
        s.mdQtaAggMag = qta;
        s.mdValEuro = valEuro;
        s.mdValLire = valLire;
        s.mdValUnitEuro = unitario;
        s.mdValUnitLire = unitarioLire;
    }
};
