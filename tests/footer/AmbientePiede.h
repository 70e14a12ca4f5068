#pragma once
// A footer calculation on a small company: the masters the header stage joins (currencies,
// document types, payments and their kinds, VAT codes, accounts, countries, stamp table,
// articles), invoice 2026/1 in euro with the header fields the cases change, and the rows
// each case writes. The cases run on SQLite (*_test.cpp) and PostgreSQL (*_pg_test.cpp).

#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "footer/scCalcPiedeFat.h"
#include "frame/StatoFrame.h"
#include "suite/db/Schema.h"

#include <gtest/gtest.h>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>

// Amounts in failure messages as "1234,5".
inline void PrintTo(const Currency& c, std::ostream* os) {
    *os << c.testo().toStdString();
}

namespace {

inline DbProva::Opzioni OpzioniPiede(DbProva::Motore motore, bool primaria = true) {
    DbProva::Opzioni o;
    o.motore = motore;
    o.primaria = primaria;
    o.tabelle = {"FatTest", "FatDett",    "FatLiv",        "DdtTest",   "FatSpese",
                 "Spese",   "Monete",     "FattDocumenti", "Pagamenti", "PagTipi",
                 "TabIva",  "PianoConti", "Stati",         "TaBolli",   "Articoli"};
    return o;
}

class AmbientePiede {
public:
    // `primaria` false: the database is the calculator's context's alone, not the program's
    // primary connection.
    explicit AmbientePiede(DbProva::Motore motore = DbProva::Motore::Sqlite, bool primaria = true)
        : db(OpzioniPiede(motore, primaria)), link(gMenuClient, &host) {
        ctx.az.db = db.Base();
        ctx.az.host = &host;
        db.Inserisci(QStringLiteral("Monete"), QStringLiteral(R"(
            Moneta | Descrizione | NumDec
            Euro   | Euro        | 2
            L.     | Lire        | 0
            USD    | Dollaro     | 2)"));
        db.Inserisci(QStringLiteral("FattDocumenti"), QStringLiteral(R"(
            FattDocumento | Descrizione | Tipo | Segno | RegimeMargine
            FAT           | Fattura     | F    | +     | N
            FMA           | Margine     | F    | +     | S)"));
        db.Inserisci(QStringLiteral("PagTipi"), QStringLiteral(R"(
            PagTipo | TipoEffetto | AddBolli
            RB      | 1           | S
            TR      | 3           | N)"));
        db.Inserisci(QStringLiteral("Pagamenti"), QStringLiteral(R"(
            Pagamento | PagTipo | NumScad
            RB30      | RB      | 1
            TR60      | TR      | 2)"));
        db.Inserisci(QStringLiteral("TabIva"), QStringLiteral(R"(
            Iva | Descrizione        | DescrizioneBreve | Aliquota | TipoIva | ApplBolloEse
            22  | Aliquota ordinaria | Iva 22%          | 22       | 0       | S
            10  | Aliquota ridotta   | Iva 10%          | 10       | 0       | S
            4   | Aliquota minima    | Iva 4%           | 4        | 0       | S
            E15 | Esente art. 15     | Es. 15           | 0        | 3       | N
            E10 | Esente art. 10     | Es. 10           | 0        | 2       | NULL)"));
        db.Inserisci(QStringLiteral("PianoConti"), QStringLiteral(R"(
            Gruppo | Mastro | Conto  | Descrizione | Stato
            01     | 01     | 000001 | Rossi srl   | IT)"));
        db.Inserisci(QStringLiteral("Stati"), QStringLiteral(R"(
            Stato | Descrizione | Cee | Iso
            IT    | Italia      | S   | IT)"));
        db.Inserisci(QStringLiteral("Articoli"), QStringLiteral(R"(
            Articolo | Descrizione     | Cauzione
            SEDIA    | Sedia           | N
            CASSA    | Cassa a rendere | S)"));
        db.Inserisci(QStringLiteral("FatTest"), QStringLiteral(R"(
            Anno | NumRif | DataRif    | FattDocumento | GruppoCli | MastroCli | ContoCli | Moneta | Pagamento | PrezziIvati | ScontoPag | Iva
            2026 | 1      | 2026-06-30 | FAT           | 01        | 01        | 000001   | Euro   | RB30      | N           |           | 22)"));
        host.parametri.insert(QStringLiteral("CauCon.GruppoVen"), QStringLiteral("04"));
        host.parametri.insert(QStringLiteral("CauCon.MastroVen"), QStringLiteral("01"));
        host.parametri.insert(QStringLiteral("CauCon.ContoVen"), QStringLiteral("000001"));
        calc.az = &ctx.az;
        calc.osTabTesta = QStringLiteral("FatTest");
        calc.osTabDett = QStringLiteral("FatDett");
        calc.osTabLiv = QStringLiteral("FatLiv");
        calc.osTabSpese = QStringLiteral("FatSpese");
    }
    AmbientePiede(const AmbientePiede&) = delete;
    AmbientePiede& operator=(const AmbientePiede&) = delete;

    DbProva db;
    MenuClientFinto host;
    GlobaleProva<MenuClient*> link;  // the frame's parameter reads go to the fake host
    ContestoProva ctx;               // the company the calculator is handed
    scCalcPiedeFat calc;

    // Changes the header of invoice 2026/1 ("Col = value, ...").
    void Testata(const QString& assegnazioni) {
        db.Esegui(QStringLiteral("update FatTest set ") + assegnazioni +
                  QStringLiteral(" where Anno = 2026 and NumRif = 1"));
    }
    // Rows of invoice 2026/1, written as a demo block without Anno and NumRif.
    void Righe(const QString& righe) { Inserisci(QStringLiteral("FatDett"), righe); }
    void Livelli(const QString& righe) { Inserisci(QStringLiteral("FatLiv"), righe); }
    void RigheSpese(const QString& righe) { Inserisci(QStringLiteral("FatSpese"), righe); }
    void Personale(const char* sezione, const char* chiave, const char* valore) {
        host.parametri.insert(
            QStringLiteral("Personal.%1.§%2").arg(QLatin1String(sezione), QLatin1String(chiave)),
            QString::fromUtf8(valore));
    }

    void Calcola(int32_t numRif = 1, std::optional<Variant> bolli = std::nullopt) {
        int16_t anno = 2026;
        calc.CalcPiedeFat(anno, numRif, false, -1, bolli);
    }

private:
    void Inserisci(const QString& tabella, const QString& righe) {
        QStringList linee = righe.trimmed().split(u'\n');
        // A row's identity is its print order unless the case gives one.
        const QStringList colonne = linee[0].split(u'|');
        int rigDet = -1;
        bool rigLiv = false;
        for (int i = 0; i < colonne.size(); ++i) {
            rigDet = colonne[i].trimmed() == u"RigDet" ? i : rigDet;
            rigLiv = rigLiv || colonne[i].trimmed() == u"RigLiv";
        }
        if (rigDet >= 0 && !rigLiv) {
            for (int i = 0; i < linee.size(); ++i) {
                linee[i] += QStringLiteral(" | ") +
                            (i == 0 ? QStringLiteral("RigLiv") : linee[i].split(u'|')[rigDet]);
            }
        }
        for (int i = 0; i < linee.size(); ++i) {
            linee[i] =
                (i == 0 ? QStringLiteral("Anno | NumRif | ") : QStringLiteral("2026 | 1 | ")) +
                linee[i].trimmed();
        }
        db.Inserisci(tabella, linee.join(u'\n'));
    }
};

// A fixture of the footer's cases, run once per engine.
class Piede : public ProvaMotore {};

}  // namespace
