// The fixture of the detail evasion's database tests: the quotes' company of the engine's
// tests, plus a quote and two invoices of its own, and the engine stood on them as the header
// phase leaves it.
#pragma once

#include "common/ContestoProva.h"
#include "details/DettagliEvasione.h"
#include "run/AccessoEvaPrev.h"
#include "run/ProvaPreventivi.h"

#include <gtest/gtest.h>

#include <optional>

// The quotes' company, plus quote 2026/30 and invoice 2026/5:
//   quote 2026/30 (delivery 01/05/2026) rows, in RigDet order:
//     1  ART1 (4 a pack) 10 NR, 4 delivered before, 3 packages, 12.50 less 10+5, placement 3
//     2  a descriptive row, no delivery date
//     3  SFUSO (no pack size) 7 KG at 2.5 KG per unit, 2 packages, 3.20
//     4  ART1 1 NR, delivery 15/09/2026
//   invoice 2026/5 holds rows whose highest RigDet is 38 and highest RigLiv 40, on two
//   different rows; invoice 2025/5 has higher numbers, of another year; invoice 2026/6,
//   delivery note 2026/7 and order 2026/8 have no rows.
class DettagliTest : public ProvaPreventivi {
protected:
    void SetUp() override {
        ProvaPreventivi::SetUp();
        if (Finita()) {
            return;
        }
        db->Inserisci("Articoli", R"(
            Articolo | Descrizione | ArtMag | PezziPerConf
            SFUSO    | Sfuso       | N      | 0)");
        db->Inserisci("PreVenTest", R"(
            Anno | NumRif | FattDocumento | NumDoc | DataDoc    | DataRif    | DataCons   | Interno | GruppoCli | MastroCli | ContoCli | Moneta | Cambio | Pagamento | RagOrd
            2026 | 30     | PRE           | 130    | 2026-03-02 | 2026-03-02 | 2026-05-01 | N       | 01        | 01        | 000001   | Euro   | 1      | RD        | S)");
        db->Inserisci("PreVenDett", R"(
            Anno | NumRif | RigLiv | RigDet | TipoRiga | Articolo | Descrizione       | UM | Qta | QtaEvasa | FatCon | Colli | ValUnitario | ScontoCli | ScontoTot | FlScontoPag | DoveStampoDesLung | Iva | DataCons
            2026 | 30     | 1      | 1      | A        | ART1     | Sedia             | NR | 10  | 4        | 1      | 3     | 12,5        | 10        | 10+5      | S           | 3                 | 22  | 2026-04-20
            2026 | 30     | 2      | 2      | D        |          | Consegna al piano |    |     |          |        | 0     |             |           |           |             |                   |     |
            2026 | 30     | 3      | 3      | A        | SFUSO    | Ghiaia            | KG | 7   | 0        | 2,5    | 2     | 3,2         |           |           | N           | 1                 | 22  | 2026-06-30
            2026 | 30     | 4      | 4      | A        | ART1     | Sedia             | NR | 1   | 0        | 1      | 0     | 12,5        |           |           |             |                   | 22  | 2026-09-15)");
        db->Inserisci("FatTest", R"(
            Anno | NumRif
            2026 | 5
            2026 | 6
            2025 | 5)");
        db->Inserisci("DdtTest", "Anno | NumRif\n2026 | 7");
        db->Inserisci("OrdVenTest", "Anno | NumRif\n2026 | 8");
        db->Inserisci("FatDett", R"(
            Anno | NumRif | RigLiv | RigDet | TipoRiga | Articolo
            2026 | 5      | 40     | 12     | A        | ART2
            2026 | 5      | 7      | 38     | A        | ART1
            2025 | 5      | 95     | 90     | A        | ART1)");
        e.oiAnno = 2026;
        e.osTipoDocEva = QStringLiteral("FAT");
        e.osDocEvaTipo = QStringLiteral("F");
        Famiglia("F", "Fat");
        StatoEvaPrev& s = AccessoEvaPrev::Stato(e);
        s.msGesTaglie = QStringLiteral("N");
        s.mdDivPezziConf = 1;
    }

    // For the values and the committed stock: a company that keeps its books in euro (lire
    // with 0 decimals at 1936,27, euro with 2, quantities with 3), the quote's own rate 1 on
    // every target header, a warehouse reason that unloads, a quote that does not stay open.
    void ValuteEImpegni() {
        ParametriLireEuro(ctx.az);
        for (const char* t : {"FatTest", "DdtTest", "OrdVenTest"}) {
            db->Esegui(QStringLiteral("update %1 set Cambio = 1").arg(QLatin1String(t)));
        }
        StatoEvaPrev& s = AccessoEvaPrev::Stato(e);
        s.msCarScarPre = QStringLiteral("S");
        s.msPrevAperto = QStringLiteral("N");
    }

    // The target kind and its tables ("F", "Fat": FatTest, FatDett ...).
    void Famiglia(const char* tipo, const char* prefisso) {
        e.osDocEvaTipo = QString::fromLatin1(tipo);
        StatoEvaPrev& s = AccessoEvaPrev::Stato(e);
        const QString p = QString::fromLatin1(prefisso);
        s.msTabTesta = p + QStringLiteral("Test");
        s.msTabDett = p + QStringLiteral("Dett");
        s.msTabLiv = p + QStringLiteral("Liv");
        s.msTabSpese = p + QStringLiteral("Spese");
    }
    // Stands the engine on a quote and on the target document of that number, as the header
    // phase leaves them.
    void SuPreventivoEDocumento(int numRif, int documento) {
        AccessoEvaPrev::SuPreventivo(e, 2026, numRif);
        StatoEvaPrev& s = AccessoEvaPrev::Stato(e);
        s.msKeyTesDoc = AccessoEvaPrev::Recs(e).ApriRs(
            ctx.az.db, s.msKeyTesDoc,
            QStringLiteral("select * from %1 where Anno = 2026 and NumRif = %2")
                .arg(s.msTabTesta)
                .arg(documento));
    }

    // Rows of a query, each "a|b|c" of the columns named ("-" for Null).
    QStringList Righe(const QString& sql, const QStringList& colonne) {
        return db->Righe(sql, colonne);
    }
    // The rows of invoice 2026/n past RigDet `dopo`.
    QStringList RigheFattura(int numRif, int dopo = 0) {
        return Righe(QStringLiteral("select * from FatDett where Anno = 2026 and NumRif = %1 and "
                                    "RigDet > %2 order by RigDet")
                         .arg(numRif)
                         .arg(dopo),
                     {"RigDet", "RigLiv", "TipoRiga", "Articolo", "Descrizione", "UM", "Qta",
                      "FatCon", "Colli", "ValUnitario", "ScontoCli", "ScontoTot", "FlScontoPag",
                      "DoveStampoDesLung", "RigLivRAEE"});
    }
    // "RigLiv:FlagStato" of the rows of quote 2026/n.
    QStringList Segni(int numRif) {
        return Righe(QStringLiteral("select RigLiv, FlagStato from PreVenDett where Anno = 2026 "
                                    "and NumRif = %1 order by RigLiv")
                         .arg(numRif),
                     {"RigLiv", "FlagStato"});
    }

    DettagliEvasione d;
    bool esci = false;
    int16_t create = -1;
};
