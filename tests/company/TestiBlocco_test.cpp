/*
 * Checks the texts shown when a record is locked: the long message built from a description, year,
 * number, user and kind-of-work code, which ends with the name of that kind's unlock utility; the
 * mapping from code to utility name; and the short message with description only.
 */
#include "company/TestiBlocco.h"

#include <gtest/gtest.h>

namespace {

// Lines are joined with CRLF, and the description is used as given, so its trailing space leaves
// two spaces before the parenthesis. Lowercase "p" still selects the quotes' utility name.
TEST(TestiBlocco, RecordInUsoConLUtilityDellaGestione) {
    EXPECT_EQ(TestoRecordInUso(QStringLiteral("Il Preventivo "), 2026, 15, QStringLiteral("MARIO"),
                               QStringLiteral("p")),
              QStringLiteral("Il Preventivo  (anno: 2026 - Num.: 15) è in uso da:\r\nMARIO\r\n"
                             "Impossibile effettuare variazioni\r\n"
                             "Se nessuno lo sta usando sbloccare con l'utility: \r\n"
                             "Gestione Preventivi Interrotti"));
    // A kind of work without a utility: the text ends with "Gestione ".
    EXPECT_TRUE(TestoRecordInUso(QStringLiteral("Il movimento"), 2026, 7, QStringLiteral("X"),
                                 QStringLiteral("5"))
                    .endsWith(QStringLiteral("\r\nGestione ")));
}

// Only the single-character codes in the table have a name. "E" and "0" share one, and "5", "" and
// "PP" all give the empty string.
TEST(TestiBlocco, UtilityPerGestione) {
    const struct {
        const char* gestione;
        const char* nome;
    } casi[] = {
        {"M", "Movimenti Interrotti"},
        {"d", "DDT Interrotti"},
        {"F", "Fatture Interrotte"},
        {"O", "Ordini Vendita Interrotti"},
        {"A", "Ordini Acquisto Interrotti"},
        {"P", "Preventivi Interrotti"},
        {"E", "Evasione Ddt in fattura: Interrotta"},
        {"0", "Evasione Ddt in fattura: Interrotta"},
        {"1", "Ripristino Ddt da stampa: Interrotto"},
        {"c", "Prima Nota Interrotti"},
        {"5", ""},
        {"", ""},
        {"PP", ""},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(NomeUtilitySblocco(QString::fromLatin1(c.gestione)), QString::fromUtf8(c.nome))
            << c.gestione;
    }
}

// The description is followed by " è in uso", then CRLF and a fixed second line.
TEST(TestiBlocco, RecordInUsoBreve) {
    EXPECT_EQ(TestoRecordInUsoBreve(QStringLiteral("La fattura")),
              QStringLiteral("La fattura è in uso\r\nImpossibile effettuare variazioni"));
}

}  // namespace
