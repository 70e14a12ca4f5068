#pragma once
// The setting of the charge-row tests, on either engine: customers, expenses and payment
// terms, and invoice 2026/7 whose expense rows are checked.

#include "headers/AggSpeBan.h"

#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "suite/db/GestRecordset.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// Customers: 000001 pays bank charges and stamp duty, 000002 neither, 000003 both in lower
// case; 000009 has no account row.
inline const char* const kConti =
    "Gruppo | Mastro | Conto  | SpeseBan | Bolli\n"
    "01     | 01     | 000001 | S        | S\n"
    "01     | 01     | 000002 | N        | N\n"
    "01     | 01     | 000003 | s        | s\n";

// Expenses: INC bank charge in euro with lire twins; INCL kept in lire; INCU in dollars;
// INCR a bank charge of kind "r"; INC0 a bank charge of 0; BOL stamp duty (percentage 100);
// BOL0 stamp duty of percentage 0.
inline const char* const kSpese =
    "Spesa | TipoAddebito | Importo | ImportoLire | ImportoMax | ImportoMaxLire | ImportoMin |"
    " ImportoMinLire | Percentuale | Moneta | Iva | SoggRitAcc\n"
    "INC   | R | 2      | 3900  | 10 | 19400 | 1 | 1900 | 0   | Euro | 22 | N\n"
    "INCL  | R | 2,5    | 5000  | 9  | 18000 | 0 | 0    | 0   | L.   | 22 | S\n"
    "INCU  | R | 1,2345 | NULL  | 5  | NULL  | 0 | NULL | 0   | USD  | 10 | N\n"
    "INCR  | r | 1,5    | 3000  | 0  | 0     | 0 | 0    | 0   | euro | 22 | N\n"
    "INC0  | R | 0      | 0     | 0  | 0     | 0 | 0    | 0   | Euro | 22 | N\n"
    "BOL   | T | 2      | 3900  | 0  | 0     | 0 | 0    | 100 | Euro | 15 | N\n"
    "BOL0  | T | 2      | 3900  | 0  | 0     | 0 | 0    | 0   | Euro | 15 | N\n";

inline const char* const kPagamenti =
    "Pagamento | NumScad | Spesa\n"
    "RB3       | 3       | INC\n"
    "RB0       | 0       | INC\n"
    "RBL       | 2       | INCL\n"
    "RBU       | 3       | INCU\n"
    "RBR       | 1       | INCR\n"
    "RBZ       | 2       | INC0\n"
    "BOLLO     | 1       | BOL\n"
    "BOLLO0    | 1       | BOL0\n"
    "RD        | 1       | NULL\n"
    "PERSA     | 1       | NOSUCH\n";

inline const QStringList kColonne = {QStringLiteral("Riga"),        QStringLiteral("Spesa"),
                                     QStringLiteral("SoggRitAcc"),  QStringLiteral("Iva"),
                                     QStringLiteral("Percentuale"), QStringLiteral("Importo"),
                                     QStringLiteral("ImportoMax"),  QStringLiteral("ImportoMin")};

using Entrata = decltype(&AggSpeseBancarie);

struct Lato {
    const char* segno;
    const char* conto;
    const char* pagamento;
    const char* moneta;
};

// The company's database is not the program's primary connection: the charge rows reach only
// the context they are handed.
class SpeseDocumento : public ::testing::Test {
public:
    explicit SpeseDocumento(DbProva::Motore motore = DbProva::Motore::Sqlite) : m_motore(motore) {}

    void SetUp() override {
        SALTA_SENZA_MOTORE(m_motore);
        DbProva::Opzioni o;
        o.tabelle = {QStringLiteral("PianoConti"), QStringLiteral("Pagamenti"),
                     QStringLiteral("Spese"), QStringLiteral("FatSpese")};
        o.motore = m_motore;
        o.primaria = false;
        db = std::make_unique<DbProva>(o);
        ctx.emplace();
        ctx->az.db = db->Base();
        ctx->az.gsCodLira = QStringLiteral("L.");
        ctx->az.gsCodEuro = QStringLiteral("Euro");
        db->Inserisci(QStringLiteral("PianoConti"), QString::fromUtf8(kConti));
        db->Inserisci(QStringLiteral("Spese"), QString::fromUtf8(kSpese));
        db->Inserisci(QStringLiteral("Pagamenti"), QString::fromUtf8(kPagamenti));
    }

    // Expense rows of invoice 2026/7, "Riga|Spesa|SoggRitAcc|Iva|Percentuale|Importo|Max|Min".
    QStringList Righe() {
        return db->Righe(
            QStringLiteral("select * from FatSpese where Anno = 2026 and NumRif = 7 order by Riga"),
            kColonne);
    }

    // One call on invoice 2026/7 of FatSpese; the error number.
    int32_t Chiama(Entrata f, const Lato& prima, const Lato& dopo, const char* iva,
                   QString* descrizione = nullptr,
                   const QString& tabella = QStringLiteral("FatSpese")) {
        int32_t numErr = -1;
        QString desc = QStringLiteral("vecchio");
        const int32_t esito =
            f(ctx->az, tabella, 2026, 7, QString::fromUtf8(prima.segno),
              QString::fromUtf8(dopo.segno), QString::fromUtf8(prima.conto),
              QString::fromUtf8(dopo.conto), QString::fromUtf8(prima.pagamento),
              QString::fromUtf8(dopo.pagamento), QString::fromUtf8(prima.moneta),
              QString::fromUtf8(dopo.moneta), QString::fromUtf8(iva), numErr, desc);
        EXPECT_EQ(esito, numErr);
        if (descrizione) {
            *descrizione = desc;
        }
        return esito;
    }

    std::unique_ptr<DbProva> db;
    std::optional<ContestoProva> ctx;  // after the database, which it names

private:
    DbProva::Motore m_motore;
};

constexpr Lato kNessuno{"", "", "", ""};
constexpr Lato kBanca{"+", "01-01-000001", "RB3", "Euro"};

// A bank charge, a stamp duty on the same invoice, then the bank charge replaced by the
// expense of other payment terms: the rows and their numbers, worked out by hand.
inline void CasoBancaBolloSostituzione(SpeseDocumento& f) {
    EXPECT_EQ(f.Chiama(&AggSpeseBancarie, kNessuno, kBanca, ""), 0);
    EXPECT_EQ(f.Chiama(&AggSpeseBolli, kNessuno, {"+", "01-01-000001", "BOLLO", "Euro"}, ""), 0);
    EXPECT_EQ(f.Chiama(&AggSpeseBancarie, kBanca, {"+", "01-01-000001", "RBL", "L."}, ""), 0);
    EXPECT_EQ(f.Righe(), (QStringList{"2|BOL|N|15|100|2|0|0", "3|INCL|S|22|0|10000|18000|0"}));
}
