/*
 * Checks PrepTestoDichIntenti, which builds the note on declarations of intent for an account and
 * returns either its text or an error number and description. When PdcDicIntenti holds active
 * declarations for the account, or a code names one, each declaration is written through a
 * template. That template comes from the DichIntentiTab setting, the fallback argument or the
 * customer's own text. Otherwise the account's PianoConti fields feed the DichIntentiTesto
 * template or the text in words, and "NO" means there is nothing to write. Settings live in the
 * context's fake host, with the frame's global host set to null. NotaSenzaTabella repeats the
 * account path without the declarations table.
 */
#include "headers/DichIntenti.h"

#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "frame/StatoFrame.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

// Expected ahead of each declaration written through the built-in templates, as the table cases
// show; it ends in CR LF.
const char* const kFormula = "Oper. non imponib.ai sensi ART.8/C DPR 633/72 e succ.mod.\r\n";

// 0001 nothing; 0002 a declaration in words; 0003 registration data; 0005 only inactive
// declarations in the table.
const char* const kConti =
    "Gruppo | Mastro | Conto | DicIntenti           | NrPrgIntenti | DataRicComIntenti |"
    " NrDichIntenti | DataDichIntenti\n"
    "10 | 01 | 0001 | NULL                 | NULL | NULL       | NULL | NULL\n"
    "10 | 01 | 0002 | Esportatore abituale | NULL | NULL       | NULL | NULL\n"
    "10 | 01 | 0003 | NULL                 | 12   | 15/01/2026 | 3    | 10/01/2026\n"
    "10 | 01 | 0005 | testo conto          | 4    | 15/01/2026 | 4    | 10/01/2026\n";

// 0004: two active declarations and an inactive one; 0005: inactive only; 0006: a protocol
// on the first; 0007: an inactive declaration with a code beyond 32,767.
const char* const kDichiarazioni =
    "PdcDicIntenti | Gruppo | Mastro | Conto | Attivo | ProtRicezione | NrPrgIntenti |"
    " DataRicComIntenti | NrDichIntenti | DataDichIntenti\n"
    "1     | 10 | 01 | 0004 | S | NULL | 11 | 16/01/2026 | 5  | 10/01/2026\n"
    "2     | 10 | 01 | 0004 | s | NULL | 12 | 02/02/2026 | 7  | 01/02/2026\n"
    "3     | 10 | 01 | 0004 | N | NULL | 13 | 03/03/2026 | 8  | 01/03/2026\n"
    "4     | 10 | 01 | 0005 | N | NULL | 14 | 04/04/2026 | 9  | 01/04/2026\n"
    "6     | 10 | 01 | 0006 | S | P-6  | 15 | 05/05/2026 | 10 | 01/05/2026\n"
    "8     | 10 | 01 | 0006 | S | NULL | 16 | 06/06/2026 | 11 | 01/06/2026\n"
    "40000 | 10 | 01 | 0007 | N | NULL | 17 | 07/07/2026 | 40 | 01/07/2026\n";

struct Caso {
    const char* nome;
    const char* conto;
    const char* dicIntenti;  // the customer's text passed by the header phase
    // 0 selects every active declaration of the account; any other value names one declaration,
    // whether or not it is active.
    int codice;
    const char* modelloTab;  // personal setting "DichIntentiTab" (nullptr: not set)
    const char* riserva;     // fallback template
    const char* atteso;
};

class NotaDichIntenti : public ::testing::Test {
protected:
    // Passing false leaves PdcDicIntenti out of the database entirely, which is what
    // NotaSenzaTabella relies on.
    explicit NotaDichIntenti(bool conTabella = true)
        : m_conTabella(conTabella),
          db(conTabella ? QStringList{QStringLiteral("PianoConti"), QStringLiteral("PdcDicIntenti")}
                        : QStringList{QStringLiteral("PianoConti")}) {
        ctx.az.db = db.Base();
        ctx.az.host = &host;
        // Two decimals for any §Importo§ the templates fill.
        ctx.az.giNumDecEuro = 2;
    }

    void SetUp() override {
        db.Inserisci(QStringLiteral("PianoConti"), QString::fromUtf8(kConti));
        if (m_conTabella) {
            db.Inserisci(QStringLiteral("PdcDicIntenti"), QString::fromUtf8(kDichiarazioni));
        }
    }

    void Personal(const QString& chiave, const QString& valore) {
        // Each personal setting is stored under "Personal.Fatture.§" plus its name, for example
        // "Personal.Fatture.§DichIntentiTab".
        host.parametri[QStringLiteral("Personal.Fatture.§") + chiave] = valore;
    }

    // Group and mastro are fixed at 10 and 01, the setting name is always DichIntentiTab, and a
    // codice of 0 asks for all active declarations.
    EsitoDichIntenti Nota(const QString& conto, const QString& dicIntenti = {},
                          const Variant& codice = 0, const QString& riserva = {}) {
        return PrepTestoDichIntenti(ctx.az, QStringLiteral("10"), QStringLiteral("01"), conto,
                                    dicIntenti, QStringLiteral("DichIntentiTab"), riserva, codice);
    }

    void Verifica(std::initializer_list<Caso> casi) {
        for (const Caso& c : casi) {
            // Cleared before each case so that a template set by an earlier case cannot leak; a
            // nullptr modelloTab then means the setting is absent.
            host.parametri.remove(QStringLiteral("Personal.Fatture.§DichIntentiTab"));
            if (c.modelloTab) {
                Personal(QStringLiteral("DichIntentiTab"), QString::fromUtf8(c.modelloTab));
            }
            const EsitoDichIntenti e =
                Nota(QString::fromUtf8(c.conto), QString::fromUtf8(c.dicIntenti), c.codice,
                     QString::fromUtf8(c.riserva));
            // The returned description is printed to explain an unexpected error.
            EXPECT_EQ(e.numErr, 0) << c.nome << ": " << e.descrErr.toStdString();
            EXPECT_EQ(e.testo, QString::fromUtf8(c.atteso)) << c.nome;
        }
    }

    bool m_conTabella;
    MenuClientFinto host;
    // The settings are read through the context's host alone: the frame has none.
    GlobaleProva<MenuClient*> senzaHostDelFrame{gMenuClient, nullptr};
    DbProva db;
    ContestoProva ctx;
};

class NotaSenzaTabella : public NotaDichIntenti {
protected:
    NotaSenzaTabella() : NotaDichIntenti(false) {}
};

// Account 0004 yields declarations 1 and 2, whose Attivo is S and s, but not 3. For 0006,
// declaration 6's protocol P-6 switches both declarations to the protocol template, so declaration
// 8 prints an empty protocol. Code 3 selects the inactive declaration, and code 40000 is accepted.
// Only the template's first £ pair takes the customer's passage: "a£b£c£d£e" with "£Y£" gives
// "aYc£d£e". A customer text without a £ pair keeps the template's own passage, minus its £ signs.
TEST_F(NotaDichIntenti, DichiarazioniDellaTabella) {
    const std::string due = std::string(kFormula) +
                            "Vostra dich. nr.5 del  10/01/2026 - Nostra Reg. 11 del 16/01/2026\r\n"
                            "Vostra dich. nr.7 del  01/02/2026 - Nostra Reg. 12 del 02/02/2026";
    const std::string protocollo = std::string(kFormula) +
                                   "Protocollo ricezione agenzia delle entrate: P-6" + kFormula +
                                   "Protocollo ricezione agenzia delle entrate: ";
    const std::string inattiva =
        std::string(kFormula) + "Vostra dich. nr.8 del  01/03/2026 - Nostra Reg. 13 del 03/03/2026";
    const std::string codiceLungo =
        std::string(kFormula) +
        "Vostra dich. nr.40 del  01/07/2026 - Nostra Reg. 17 del 07/07/2026";
    Verifica({
        {"two active declarations, standard template", "0004", "", 0, nullptr, "", due.c_str()},
        {"an empty setting counts as missing", "0004", "", 0, "", "", due.c_str()},
        {"the first declaration's protocol chooses the template", "0006", "", 0, nullptr, "",
         protocollo.c_str()},
        {"a code names one declaration, inactive too", "0004", "", 3, nullptr, "",
         inattiva.c_str()},
        {"a code beyond 32,767", "0007", "", 40000, nullptr, "", codiceLungo.c_str()},
        {"all declarations inactive: NO, account data unused", "0005", "testo conto", 0, nullptr,
         "", "NO"},
        {"the setting's template", "0004", "", 0, "[§NrDich§]", "", "[5][7]"},
        {"the fallback template when the setting is empty", "0004", "", 0, nullptr, "R§NrDich§ ",
         "R5 R7 "},
        {"the setting wins over the fallback", "0004", "", 0, "S§NrDich§", "R§NrDich§", "S5S7"},
        {"the customer's own template, its £ kept", "0004", "§Esente £x£ per §NrDich§;§", 0,
         "ignorato", "", "Esente £x£ per 5;Esente £x£ per 7;"},
        {"the customer's passage replaces the template's", "0004", "£testo cliente£", 0,
         "Esente £testo standard£ per §NrDich§. ", "",
         "Esente testo cliente per 5. Esente testo cliente per 7. "},
        {"no passage of the customer: the template's own, without £", "0004", "in parole", 0,
         "Esente £testo standard£ §M1§per §/M1§§NrDich§", "",
         "Esente testo standard per 5Esente testo standard 7"},
        {"only the first pair of £ is replaced", "0004", "£Y£", 2, "a£b£c£d£e", "", "aYc£d£e"},
        {"a single £ stays", "0004", "", 2, "in £ §NrDich§", "", "in £ 7"},
    });
}

// On the account path, the text in words sits between Fat.MessDichIntenti and DichIntentiDopo with
// a blank on each side. The registration fields of 0003 fill DichIntentiTesto, whose §Importo§ is
// left as written. Code 1 belongs to 0004, so 0003 still uses its own data.
TEST_F(NotaDichIntenti, DatiDelConto) {
    host.parametri[QStringLiteral("Fat.MessDichIntenti")] = QStringLiteral("Vs. dichiarazione:");
    Personal(QStringLiteral("DichIntentiDopo"), QStringLiteral("(art. 8)"));
    Personal(QStringLiteral("DichIntentiTesto"),
             QStringLiteral("Dich. §NrDich§ del §DtDich§, reg. §NrRic§ del §DtRic§ §Importo§"));
    Verifica({
        {"no declaration: NO", "0001", "", 0, nullptr, "", "NO"},
        {"no account: NO", "0099", "", 0, nullptr, "", "NO"},
        {"a quote inside the account code is only text", "0'1", "", 0, nullptr, "", "NO"},
        {"the declaration in words between the two texts", "0002", "", 0, nullptr, "",
         "Vs. dichiarazione: Esportatore abituale (art. 8)"},
        {"registration data in the account's template", "0003", "", 0, nullptr, "",
         "Dich. 3 del 10/01/2026, reg. 12 del 15/01/2026 §Importo§"},
        {"a code that is not the customer's: account data", "0003", "", 1, nullptr, "",
         "Dich. 3 del 10/01/2026, reg. 12 del 15/01/2026 §Importo§"},
    });
    host.parametri.remove(QStringLiteral("Fat.MessDichIntenti"));
    Personal(QStringLiteral("DichIntentiDopo"), QString());
    // With one text removed and the other blank, the two blanks are still added, giving "
    // Esportatore abituale ".
    Verifica({{"both texts empty: the blanks stay", "0002", "", 0, nullptr, "",
               " Esportatore abituale "}});
}

// Without the declarations table the account path still works and returns no error, with or
// without a code.
TEST_F(NotaSenzaTabella, DatiDelContoSenzaErrore) {
    Personal(QStringLiteral("DichIntentiTesto"), QStringLiteral("Reg. §NrRic§ del §DtRic§"));
    Verifica({
        {"account data", "0003", "", 0, nullptr, "", "Reg. 12 del 15/01/2026"},
        {"account data, a code given", "0003", "", 7, nullptr, "", "Reg. 12 del 15/01/2026"},
        {"nothing on the account", "0001", "", 0, nullptr, "", "NO"},
    });
}

// With no DichIntentiTesto setting, 0003 leaves the account note empty, which comes back as
// kErrNotaDichIntentiVuota with a description and no text.
TEST_F(NotaDichIntenti, FallimentiRestituiti) {
    // An empty note is not a note: the account template left empty, or a template whose
    // sections all drop out.
    const EsitoDichIntenti vuotaConto = Nota(QStringLiteral("0003"));
    EXPECT_EQ(vuotaConto.numErr, kErrNotaDichIntentiVuota);
    EXPECT_FALSE(vuotaConto.descrErr.isEmpty());
    EXPECT_TRUE(vuotaConto.testo.isEmpty());
    EXPECT_FALSE(vuotaConto.Riuscito());

    // The template's only section is M0, which drops for the two declarations of 0004, and the
    // case expects the same empty-note error.
    Personal(QStringLiteral("DichIntentiTab"), QStringLiteral("§M0§sola§/M0§\r\n"));
    EXPECT_EQ(Nota(QStringLiteral("0004")).numErr, kErrNotaDichIntentiVuota);

    // No host link: the settings cannot be read.
    {
        // With the context's host set to null the settings cannot be read, and the call returns
        // ErrHostNonAttivo with no text.
        const GlobaleProva<MenuClient*> senzaHost(ctx.az.host, nullptr);
        const EsitoDichIntenti esito = Nota(QStringLiteral("0004"));
        EXPECT_EQ(esito.numErr, ErrHostNonAttivo);
        EXPECT_TRUE(esito.testo.isEmpty());
    }

    // A code that is no number.
    EXPECT_EQ(Nota(QStringLiteral("0004"), {}, QStringLiteral("abc")).numErr, ErrTipo);
}

// The table is recreated with only four columns and no Attivo, so the query for active
// declarations fails. The driver error comes back as ErrDriver with a description and an empty
// text.
TEST_F(NotaSenzaTabella, ErroreDelDatabaseRestituito) {
    // A declarations table without the active flag: the selection of active ones fails.
    db.CreaTabelle(
        QStringLiteral("table PdcDicIntenti\n    PdcDicIntenti integer\n"
                       "    Gruppo text(2)\n    Mastro text(2)\n    Conto text(20)\n"
                       "    primary key PdcDicIntenti\n"));
    db.Inserisci(QStringLiteral("PdcDicIntenti"),
                 QStringLiteral("PdcDicIntenti | Gruppo | Mastro | Conto\n 1 | 10 | 01 | 0004"));
    const EsitoDichIntenti e = Nota(QStringLiteral("0004"));
    EXPECT_EQ(e.numErr, ErrDriver);
    EXPECT_FALSE(e.descrErr.isEmpty());
    EXPECT_TRUE(e.testo.isEmpty());
}

}  // namespace
