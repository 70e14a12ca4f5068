// The library's field checks and code formats, and the SQL the lookup component writes.
#include "suite/db/Dialetto.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/QueryAiuto.h"

#include <gtest/gtest.h>

// The result is 0 when valid and -2 when not. Types -2 and -4 take dates and rewrite them in place
// as dd/mm/yyyy, with 99 read as 1999 and 26 as 2026. An empty text passes type -2 but fails type
// -4. Type 3 stops at 2147483647, type 2 at 32767, and "12,5" fails type 3 but passes type 6.
TEST(VerificaCampo, DateNumbersAndOtherCodes) {
    struct Caso {
        const char* testo;
        int tipo;
        int atteso;
        const char* scritto;  // the text after the check
    };
    const Caso casi[] = {
        {"", -2, 0, ""},
        {"", -4, -2, ""},
        {"", 7, 0, ""},
        {"1/2/2026", -2, 0, "01/02/2026"},
        {"01-02-26", -4, 0, "01/02/2026"},
        {"010299", -2, 0, "01/02/1999"},
        {"01022026", -2, 0, "01/02/2026"},
        {"2026-02-01", -2, 0, "01/02/2026"},
        {"31/02/2026", -2, -2, "31/02/2026"},
        {"domani", -2, -2, "domani"},
        {"12", 3, 0, "12"},
        {"2147483647", 3, 0, "2147483647"},
        {"2147483648", 3, -2, "2147483648"},
        {"-2147483648", 3, 0, "-2147483648"},
        {"32767", 2, 0, "32767"},
        {"-32769", 2, -2, "-32769"},
        {"1e308", 3, -2, "1e308"},
        {"12,5", 3, -2, "12,5"},
        {"12,5", 6, 0, "12,5"},
        {"dodici", 5, -2, "dodici"},
        {"qualsiasi", 8, 0, "qualsiasi"},
    };
    for (const Caso& c : casi) {
        // The text is a modifiable copy, because the check writes the normalized form back into
        // it.
        QString testo = QString::fromUtf8(c.testo);
        QString messaggio;
        EXPECT_EQ(UtilDbase::VerificaCampo(testo, c.tipo, &messaggio), c.atteso)
            << c.testo << " " << c.tipo;
        EXPECT_EQ(testo, QString::fromUtf8(c.scritto)) << c.testo;
        // A message is written exactly when the check fails, and only then.
        EXPECT_EQ(messaggio.isEmpty(), c.atteso == 0) << c.testo;
    }
}

// Two-digit years up to 29 land in the 2000s and from 30 on in the 1900s. A date value passes
// through unchanged. An empty text, a non-date text or an impossible day gives Null.
TEST(Funzione55, TextsThatAreDatesAndTextsThatAreNot) {
    EXPECT_EQ(UtilDbase::Funzione55("31/12/1899").data(), Data::daGma(1899, 12, 31));
    EXPECT_EQ(UtilDbase::Funzione55("1/1/29").data(), Data::daGma(2029, 1, 1));
    EXPECT_EQ(UtilDbase::Funzione55("1/1/30").data(), Data::daGma(1930, 1, 1));
    EXPECT_EQ(UtilDbase::Funzione55(Data::daGma(2026, 3, 4)).data(), Data::daGma(2026, 3, 4));
    EXPECT_TRUE(UtilDbase::Funzione55("").isNull());
    EXPECT_TRUE(UtilDbase::Funzione55("123").isNull());
    EXPECT_TRUE(UtilDbase::Funzione55("30/02/2026").isNull());
}

// The result is the 1-based position of the last match that starts at or before inizio, and 0 when
// there is none. modo 0 compares case and modo 1 ignores it. For example, in "abcabc" "bc" from 4
// gives 2, because the match at 5 starts after 4.
TEST(CercaIndietro, LastOccurrenceStartingAtOrBeforeTheStart) {
    struct Caso {
        int inizio;
        const char* testo;
        const char* cerca;
        int modo;
        int atteso;
    };
    const Caso casi[] = {
        {6, "abcabc", "bc", 0, 5}, {4, "abcabc", "bc", 0, 2}, {6, "abcabc", "BC", 0, 0},
        {6, "abcabc", "BC", 1, 5}, {1, "abcabc", "bc", 0, 0}, {6, "abcabc", "x", 1, 0},
        {0, "abcabc", "a", 1, 0},  {3, "", "a", 1, 0},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(UtilDbase::CercaIndietro(
                      {c.inizio, QString::fromUtf8(c.testo), QString::fromUtf8(c.cerca), c.modo}),
                  c.atteso)
            << c.testo << " " << c.cerca << " " << c.inizio;
    }
}

// The "conto" field, in any case, gets dashes in the pattern 2-2-6. Text already dashed, or only
// partly long, is kept or partly dashed, e.g. "0102" becomes "01-02". Non-digit text and other
// fields stay as typed. FormattaCodice removes the dashes again, only from codes.
TEST(CodiciConto, DisplayAndEditingForms) {
    EXPECT_EQ(UtilDbase::FormattaNumero("0102000123", u"conto"), "01-02-000123");
    EXPECT_EQ(UtilDbase::FormattaNumero("01-02-000123", u"Conto"), "01-02-000123");
    EXPECT_EQ(UtilDbase::FormattaNumero("0102", u"conto"), "01-02");
    EXPECT_EQ(UtilDbase::FormattaNumero("", u"conto"), "");
    // A name typed to search an account stays as it is.
    EXPECT_EQ(UtilDbase::FormattaNumero("rossi", u"conto"), "rossi");
    EXPECT_EQ(UtilDbase::FormattaNumero("0102000123", u"altro"), "0102000123");
    EXPECT_EQ(UtilDbase::FormattaCodice("01-02-000123", u"conto"), "0102000123");
    EXPECT_EQ(UtilDbase::FormattaCodice("rossi-bianchi", u"conto"), "rossi-bianchi");
}

// Non-empty parts join with a single "/", with the first argument last and backslashes turned into
// "/". All-empty parts give "".
TEST(ComponiPercorso, JoinsWithOneSeparator) {
    EXPECT_EQ(UtilDbase::ComponiPercorso("", "/srv/db/", "/immagini"), "/srv/db/immagini");
    EXPECT_EQ(UtilDbase::ComponiPercorso("a.jpg", "", "img\\art"), "img/art/a.jpg");
    EXPECT_EQ(UtilDbase::ComponiPercorso("", "", ""), "");
}

// Names split on "," or ";". Only columns in campi are kept, in the table's own spelling and
// without duplicates, and a prefix is accepted only for the table itself. Any other piece, such as
// "x) Or (1=1", is dropped whole.
TEST(QueryAiuto, OnlyColumnsOfTheTableAreKept) {
    const QStringList campi{"Moneta", "Descrizione", "NumDec", "Cee"};
    EXPECT_EQ(ColonneValide("numdec, Inesistente;Cee,NUMDEC", campi, "Monete"),
              (QStringList{"NumDec", "Cee"}));
    EXPECT_EQ(ColonneValide("Monete.NumDec,Articoli.Cee,x) Or (1=1", campi, "Monete"),
              QStringList{"NumDec"});
    EXPECT_TRUE(ColonneValide(",No,", campi, "Monete").isEmpty());
}

// Worked mappings: 3 gives "3", -2 gives "2", "c3" gives "3", "xf" gives "2" and "g" gives "1".
// Zero, an empty Variant and the text "-4" all give "".
TEST(QueryAiuto, AccountKindsAndCodeParts) {
    struct Caso {
        Variant tipo;
        const char* atteso;
    };
    const Caso casi[] = {{Variant(3), "3"},    {Variant(-2), "2"},  {Variant("c3"), "3"},
                         {Variant("xf"), "2"}, {Variant("g"), "1"}, {Variant(0), ""},
                         {Variant(), ""},      {Variant("-4"), ""}};
    for (const Caso& c : casi) {
        EXPECT_EQ(TipoContoDaValore(c.tipo), QString::fromUtf8(c.atteso)) << c.atteso;
    }
    // The three key columns split a 10-digit code as 2-2-6, whether dashed or not, and
    // CodiceDaParti joins the parts back with dashes.
    const DefinizioneAiuto conto{"Conto",       "", "PianoConti", {"Gruppo", "Mastro", "Conto"},
                                 "Descrizione", {}, "TipoConto"};
    EXPECT_EQ(PartiCodice(conto, "0102000123"), (QStringList{"01", "02", "000123"}));
    EXPECT_EQ(PartiCodice(conto, "01-02-000123"), (QStringList{"01", "02", "000123"}));
    EXPECT_EQ(CodiceDaParti(conto, {"01", "02", "000123"}), "01-02-000123");
}

// ucase and lcase, in any case and even with a space before "(", become upper and lower. Text
// inside quotes, including doubled quotes, is left alone.
TEST(QueryAiuto, TheSuitesCaseFunctionsOutsideLiteralsOnly) {
    EXPECT_EQ(AdattaFiltro(" (ucase(Inattivo)<>'S') And LCASE (x) = 'ucase(a)'"),
              " (upper(Inattivo)<>'S') And lower(x) = 'ucase(a)'");
    EXPECT_EQ(AdattaFiltro("Descrizione = 'l''ucase(' Or ucase(y)='Y'"),
              "Descrizione = 'l''ucase(' Or upper(y)='Y'");
}

// The program filter is wrapped in parentheses and joined with And. The typed text becomes a LIKE
// prefix: quotes are doubled, % and _ are escaped with a backslash, and an ESCAPE clause is added.
// In Tutto mode with no filter there is no Where at all.
TEST(QueryAiuto, TypedTextsAreLiteralsAndTheProgramFilterIsKept) {
    const DefinizioneAiuto art{"Articolo", "", "Articoli", {"Articolo"}, "Descrizione", {}, {}};
    RicercaAiuto r;
    r.def = &art;
    r.modo = ModoRicerca::Codice;
    r.testo = "x' Or '1'='1%_";
    r.filtro = " (ucase(Inattivo)<>'S') ";
    const QString sql = SqlElenco(r, Dialetto::Sqlite());
    EXPECT_EQ(sql,
              "Select Articoli.Articolo, Articoli.Descrizione From Articoli Where "
              "( (upper(Inattivo)<>'S') ) And Articoli.Articolo LIKE 'x'' Or ''1''=''1\\%\\_%' "
              "ESCAPE '\\' Order By Articoli.Articolo");
    r.modo = ModoRicerca::Tutto;
    r.filtro.clear();
    EXPECT_EQ(SqlElenco(r, Dialetto::Sqlite()),
              "Select Articoli.Articolo, Articoli.Descrizione From Articoli Order By "
              "Articoli.Articolo");
}
