/*
 * Seeds a test company of quotes and the parameters and stock that the evasion runs read.
 * CreaAziendaPreventivi passes each table to DbProva::Inserisci as pipe-separated text: the first
 * row names the columns, and each later row is one record. The tables point at each other by code:
 * a quote's FattDocumento, Moneta, Pagamento and note columns, and its rows' Articolo and Iva.
 * EsercizioProva puts the fiscal year into the host's parameters, and CreaGiacenzePreventivi adds
 * committed stock as a separate step for the tests that need it.
 */
#pragma once
// A small company of quotes for the engine's tests. It is written only through DbProva, so
// the same rows serve any engine DbProva opens.
//
// Quotes (evasion date of the tests 30/06/2026):
//   2025/1  open, customer 01 01 000001, reference 10/11/2025
//   2026/1  open, Euro, 01 01 000001, delivery 15/04/2026, rows with and without dates
//   2026/2  partly evaded ("P"), 01 01 000002, no header delivery date, one row evaded
//   2026/3  size/colour levels, in USD (a foreign currency), 02 05 000010
//   2026/4  evaded ("e", in lower case)
//   2026/5  retail: no customer account
//   2026/6  internal ("S")
//   2026/7  reference date after the evasion date
//   2026/8  codes with quote and wildcard characters: type P'%_*, article A'%_*
//   2026/9  in CHF, a currency without a Monete row; document type PRX (no evasion type)
//   2026/10 header open but every row evaded
// Customers: 01 01 000001 and 01 01 000002 (PianoConti), 02 05 000010 (no account row).

#include "common/DbProva.h"
#include "common/MenuClientFinto.h"
#include "suite/values/Data.h"

#include <QString>
#include <utility>
#include <vector>

// The key of a quote.
using ChiavePrev = std::pair<int, int>;  // Anno, NumRif

// Being an inline variable, this is one shared object in every file that includes the header, so
// the test suites and AvvioProva compare against the same date; the arguments give 30/06/2026.
inline const Data kDataEvasioneProva = Data::daGma(2026, 6, 30);

// The fiscal year 2026 (01/01 to 31/12) in the host's parameters, which the check of the
// evasion date reads.
inline void EsercizioProva(MenuClientFinto& host) {
    // The values are stored as text, and the dates use the dd/MM/yyyy form. With these bounds,
    // 30/06/2026 falls inside the year, while quote 2025/1 belongs to an earlier year.
    host.parametri.insert("Mag.AnnoCorr", QStringLiteral("2026"));
    host.parametri.insert("Mag.DataInizio", QStringLiteral("01/01/2026"));
    host.parametri.insert("Mag.DataFine", QStringLiteral("31/12/2026"));
}

// Dates in these tables are written as yyyy-MM-dd, and an empty cell leaves the column blank.
inline void CreaAziendaPreventivi(DbProva& db) {
    // USD is the only currency marked N under Cee, and CHF is deliberately absent, so quote 2026/9
    // finds no currency row.
    db.Inserisci("Monete", R"(
        Moneta | Descrizione        | NumDec | NumDecGest | Operatore | Cee
        Euro   | Euro               | 2      | 4          | /         | S
        L.     | Lire italiane      | 0      | 0          | /         | S
        USD    | Dollaro USA        | 2      | 4          | /         | N)");
    // FattDocEvasione names the document a quote type is evaded into: PRE goes to FAT and PRX goes
    // to DDT. FAT and DDT leave it empty, because they are only targets of an evasion.
    db.Inserisci("FattDocumenti", R"(
        FattDocumento | Descrizione  | Tipo | FattDocEvasione | DoveStampoDesLung | RiepDoc
        PRE           | Preventivo   | P    | FAT             | 1                 | N
        PRX           | Prev. in ddt | P    | DDT             | 1                 | S
        P'%_*         | Prev. strano | P    | FAT             | 1                 | N
        FAT           | Fattura      | F    |                 | 3                 | N
        DDT           | Ddt          | B    |                 | 2                 | N)");
    // RB30 carries the fixed note N3, so a quote paid with RB30 brings N3 along; RD carries no
    // note.
    db.Inserisci("Pagamenti", R"(
        Pagamento | Descrizione | NotaFissa | FeBanca
        RB30      | Ri.Ba. 30   | N3        | S
        RD        | Rimessa     |           | N)");
    // SuEvasione splits the notes. Quote 2026/1 lists N1, which is marked S, and N2, which is
    // marked N, so each case of the flag is exercised.
    db.Inserisci("NoteFisse", R"(
        NotaFissa | Descrizione | SuEvasione
        N1        | Nota uno    | S
        N2        | Nota due    | N
        N3        | Nota tre    | S)");
    // The two accounts differ in every flag column (Bolli, SpeseBan, DicIntenti), so a test can
    // tell which customer's flags were copied.
    db.Inserisci("PianoConti", R"(
        Gruppo | Mastro | Conto  | Descrizione | Bolli | SpeseBan | DicIntenti
        01     | 01     | 000001 | Rossi srl   | S     | N        | N
        01     | 01     | 000002 | Bianchi snc | N     | S        | S)");
    // ART2 is the only article with ArtMag N. PezziPerConf is 4 for ART1 and 2 for A'%_*.
    db.Inserisci("Articoli", R"(
        Articolo | Descrizione | ArtMag | PezziPerConf
        ART1     | Sedia       | S      | 4
        ART2     | Tavolo      | N      | 1
        MAGLIA   | Maglia      | S      | 1
        A'%_*    | Strano      | S      | 2)");
    // Every detail row below uses VAT code 22, so this single row covers them all.
    db.Inserisci("TabIva", R"(
        Iva | Descrizione | Aliquota | TipoIva
        22  | Ordinaria   | 22       | 0)");
    // The Cambio values are written with a decimal comma: 1,08 for USD and 0,95 for CHF. Quote
    // 2025/1 carries an apostrophe in its description, and 2026/8 carries % and * in its
    // description as well as in its type code.
    db.Inserisci("PreVenTest", R"(
        Anno | NumRif | FattDocumento | NumDoc | DataDoc    | DataRif    | DataCons   | Descrizione             | Stato | Interno | GruppoCli | MastroCli | ContoCli | RagSocCli | Moneta | Cambio | Pagamento | NumNota1 | NumNota2 | RagOrd
        2025 | 1      | PRE           | 901    | 2025-11-10 | 2025-11-10 | 2025-12-01 | Divano l'angolo         |       | N       | 01        | 01        | 000001   | Rossi     | Euro   | 1      | RB30      |          |          | S
        2026 | 1      | PRE           | 101    | 2026-03-02 | 2026-03-02 | 2026-04-15 | Sedie per sala riunioni |       | N       | 01        | 01        | 000001   | Rossi     | Euro   | 1      | RB30      | N1       | N2       | S
        2026 | 2      | PRE           | 102    | 2026-03-10 | 2026-03-10 |            | Tavolo 50% sconto       | P     | N       | 01        | 01        | 000002   | Bianchi   | Euro   | 1      | RD        |          |          | S
        2026 | 3      | PRE           | 103    | 2026-03-20 | 2026-03-20 | 2026-05-01 | Maglie taglie assortite |       | N       | 02        | 05        | 000010   | Verdi     | USD    | 1,08   | RD        |          |          | N
        2026 | 4      | PRE           | 104    | 2026-02-01 | 2026-02-01 | 2026-02-15 | Sedie evase             | e     | N       | 01        | 01        | 000001   | Rossi     | Euro   | 1      | RD        |          |          | S
        2026 | 5      | PRE           | 105    | 2026-03-25 | 2026-03-25 | 2026-03-30 | Banco al dettaglio      |       | N       |           |           |          | Privato   | Euro   | 1      | RD        |          |          | S
        2026 | 6      | PRE           | 106    | 2026-03-05 | 2026-03-05 | 2026-04-01 | Interno                 |       | S       | 01        | 01        | 000001   | Rossi     | Euro   | 1      | RD        |          |          | S
        2026 | 7      | PRE           | 107    | 2026-07-10 | 2026-07-10 | 2026-08-01 | Futuro                  |       | N       | 01        | 01        | 000001   | Rossi     | Euro   | 1      | RD        |          |          | S
        2026 | 8      | P'%_*         | 108    | 2026-04-01 | 2026-04-01 | 2026-04-20 | 50_percento* promo      |       | N       | 01        | 01        | 000001   | Rossi     | Euro   | 1      | RD        |          |          | S
        2026 | 9      | PRX           | 109    | 2026-05-05 | 2026-05-05 | 2026-06-10 | sedie da esterno        |       | N       | 01        | 01        | 000002   | Bianchi   | CHF    | 0,95   | RD        |          |          | S
        2026 | 10     | PRE           | 110    | 2026-03-01 | 2026-03-01 | 2026-04-05 | Sedie già consegnate    |       | N       | 01        | 01        | 000001   | Rossi     | Euro   | 1      | RD        |          |          | S)");
    // RigLiv equals RigDet on every row. Worked example for quote 2026/2: row 1 is evaded 1 of 1
    // (E), row 2 is evaded 2 of 6 (P) and leaves 4, and row 3 is still open.
    db.Inserisci("PreVenDett", R"(
        Anno | NumRif | RigLiv | RigDet | TipoRiga | Articolo | Qta | QtaEvasa | Iva | DataCons   | StatoRiga
        2025 | 1      | 1      | 1      | A        | ART1     | 2   | 0        | 22  |            |
        2026 | 1      | 1      | 1      | A        | ART1     | 5   | 0        | 22  |            |
        2026 | 1      | 2      | 2      | A        | ART2     | 1   | 0        | 22  | 2026-06-20 |
        2026 | 1      | 3      | 3      | A        | ART1     | 3   | 0        | 22  | 2026-04-20 |
        2026 | 1      | 4      | 4      | A        | ART2     | 1   | 1        | 22  | 2026-04-12 | E
        2026 | 2      | 1      | 1      | A        | ART2     | 1   | 1        | 22  | 2026-04-01 | E
        2026 | 2      | 2      | 2      | A        | ART1     | 6   | 2        | 22  | 2026-04-20 | P
        2026 | 2      | 3      | 3      | A        | ART1     | 1   | 0        | 22  |            |
        2026 | 3      | 1      | 1      | A        | MAGLIA   | 10  | 0        | 22  |            |
        2026 | 3      | 2      | 2      | A        | ART1     | 2   | 0        | 22  | 2026-05-10 |
        2026 | 3      | 3      | 3      | A        | ART2     | 1   | 1        | 22  |            | E
        2026 | 4      | 1      | 1      | A        | ART1     | 4   | 4        | 22  |            | E
        2026 | 5      | 1      | 1      | A        | ART1     | 1   | 0        | 22  |            |
        2026 | 6      | 1      | 1      | A        | ART1     | 1   | 0        | 22  |            |
        2026 | 7      | 1      | 1      | A        | ART1     | 1   | 0        | 22  |            |
        2026 | 8      | 1      | 1      | A        | A'%_*    | 1   | 0        | 22  |            |
        2026 | 9      | 1      | 1      | A        | ART1     | 1   | 0        | 22  | 2026-09-01 |
        2026 | 10     | 1      | 1      | A        | ART1     | 1   | 1        | 22  |            | E)");
    // These level rows hang from RigLiv 1 of quote 2026/3, the MAGLIA row. Their quantities add up
    // to 4 + 4 + 2 = 10, the Qta of that detail row.
    db.Inserisci("PreVenLiv", R"(
        Anno | NumRif | RigLiv | Livello1 | Livello2 | Qta | QtaEvasa | StatoRiga
        2026 | 3      | 1      | M        | BLU      | 4   | 0        |
        2026 | 3      | 1      | L        | BLU      | 4   | 0        |
        2026 | 3      | 1      | XL       | ROSSO    | 2   | 2        | E)");
}

// Committed stock of the quotes' articles in 2026 (warehouse M1), for the runs' tests:
// ART1 100, ART2 50, MAGLIA 30.
inline void CreaGiacenzePreventivi(DbProva& db) {
    // Each article's committed quantity QtaImpCli is half of its QtaIniziale; for ART1 that is 100
    // of 200.
    db.Inserisci("ArticoliProg", R"(
        Anno | Magazzino | Articolo | Livello1 | Livello2 | QtaIniziale | QtaImpCli
        2026 | M1        | ART1     | ~ç~      | ~ç~      | 200         | 100
        2026 | M1        | ART2     | ~ç~      | ~ç~      | 80          | 50
        2026 | M1        | MAGLIA   | ~ç~      | ~ç~      | 60          | 30)");
}
