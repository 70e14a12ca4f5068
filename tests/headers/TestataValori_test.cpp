// The fields of a new header of each family, checked against quote 2026/21 and the masters of
// AmbienteTestata, and the rules that choose between sources.
#include "AmbienteTestata.h"

#include <gtest/gtest.h>
#include <ostream>

#include <functional>
#include <map>

namespace {

using Attesi = std::map<QString, QString>;

// Checks several columns of one header with a single Campi call. The column list and the expected
// values are both walked in the map's key order, so the i-th value read back belongs to the i-th
// key.
void Controlla(AmbienteTestata& a, const QString& tabella, int numRif, const Attesi& attesi) {
    QStringList colonne;
    for (const auto& [c, v] : attesi) {
        colonne << c;
    }
    const QStringList valori = a.Campi(tabella, numRif, colonne);
    // A short result would make valori[i] read past its end, so the size check stops the test
    // first and names the table.
    ASSERT_EQ(valori.size(), colonne.size()) << tabella.toStdString();
    int i = 0;
    for (const auto& [c, v] : attesi) {
        // Each mismatch is reported as table.column and the loop goes on, so one call lists every
        // wrong field, not only the first.
        EXPECT_EQ(valori[i++], v) << tabella.toStdString() << "." << c.toStdString();
    }
}

// What every family copies from quote 2026/21.
Attesi Comuni() {
    // Values are compared as the strings Campi returns. Numbers therefore appear as text, such as
    // "22" or "0", and empty fields appear as "-".
    return {
        {"Anno", "2026"},
        {"NumRif", "1"},
        {"DataRif", "30/06/2026"},
        {"GruppoCli", "01"},
        {"MastroCli", "01"},
        {"ContoCli", "000001"},
        {"Tipo", "T1"},
        {"Iva", "22"},
        {"IvaSosp", "N"},
        {"Listino", "L1"},
        {"PrezziIvati", "N"},
        {"Moneta", "Euro"},
        {"Cambio", "1"},
        {"Pagamento", "RB30"},
        {"RagOrd", "S"},
        {"Banca", "B01"},
        {"ScontoCli", "5+2"},
        {"ScontoPag", "2+1"},  // a discount chain, kept as it is written
        {"MagazzProv", "01"},
        {"Agente1", "AG1"},
        {"Agente2", "-"},
        {"TipoProvv", "P"},
        {"PercProvv1", "5"},
        {"Lingua", "-"},
        {"IndSped", "-"},
        {"RagSoc", "Rossi magazzino"},
        {"RagSoc2", "c/o Deposito"},
        {"IndirizzoSped", "Via Dora 9"},
        {"CAPSped", "10100"},
        {"LocalitaSped", "Torino"},
        {"PrSped", "TO"},
        {"StatoSped", "IT"},
        {"Resa", "FR"},
        {"DescResa", "Franco destino"},
        {"Trasporto", "M"},
        {"DescTrasporto", "Mittente"},
        {"Vettore", "V01"},
        {"RagSocVett", "Trasporti Alpini"},
        {"IndirizzoVett", "Via Roma 12"},
        {"CAPVett", "23100"},
        {"LocalitaVett", "Sondrio"},
        {"PrVett", "SO"},
        {"Contratto", "C-2026"},
        {"CIG", "CIG123"},
        {"CUP", "-"},
        {"DescPers1", "dp1"},
        {"DescPers2", "-"},
        {"PercRitAcc", "0"},
        {"ScoPagSuDett", "N"},
        {"PdcDicIntenti", "-"},
        {"Stato", "-"},
        {"Nota", "Consegna al piano"},
        {"EvasioneNota", "S"},
        {"StampoNota", "S"},
    };
}

// The base is taken by value, so the caller's Comuni() result is left alone. A key in altri
// replaces the base value and any other key is added; for example, FattDocumento joins the common
// set for each family.
Attesi Con(Attesi base, const Attesi& altri) {
    for (const auto& [c, v] : altri) {
        base[c] = v;
    }
    return base;
}

// The VAT period month is set to 0 and the year to 2026 before the run. With month 0, PeriodoIva
// stays "-" while AnnoIva is 2026, whereas the PeriodoIvaMese case sets month 3 and reads "3".
TEST(ValoriTestata, FatturaNuova) {
    AmbienteTestata a;
    a.e.oiPerIvaMese = 0;
    a.e.oiPerIvaAnno = 2026;
    a.Evadi(21, 21);
    // Stops before Controlla when the run made no header, printing the run's error log instead of
    // a failure for every column.
    ASSERT_EQ(a.Testate(), QStringList{QStringLiteral("1")}) << a.e.osErrori.toStdString();
    Controlla(a, QStringLiteral("FatTest"), 1,
              Con(Comuni(), {
                                {"FattDocumento", "FAT"},
                                {"PeriodoIva", "-"},
                                {"AnnoIva", "2026"},
                                {"Riepilogativa", "N"},
                                {"FattAccomp", "S"},
                                {"Abbuono", "0"},
                                {"PreDoc", "B"},  // the target type's register
                                {"Bolli", "S"},
                                {"SpeseBan", "N"},
                                {"RagRB", "S"},
                                {"CauTrasporto", "Vendita"},
                                {"AspettoBene", "Scatole"},
                                {"FECodIPA", "UFABCD"},
                                {"FeBanca", "S"},
                                {"IndAmm", "Ufficio acquisti"},
                                {"RagDDT", "N"},
                                {"Provenienza", "-"},
                                {"RifAnniPrec", "N"},
                                {"OrdAnno", "-"},
                                {"OrdNumRif", "-"},
                                // The type's second note closed up to the first place, the
                                // quote's carried note after it, the payment note third.
                                {"NumNota1", "NF"},
                                {"NumNota2", "N1"},
                                {"NumNota3", "N3"},
                                {"ElePdcDicIntenti", "NO"},
                            }));
    // Quote 21 must point at the one invoice made, number 1.
    EXPECT_EQ(a.DocumentiDi(21), QStringList{QStringLiteral("1")});
    // Quote 21 carries Stato "E" once a header was made for it; runs that leave nothing keep "-".
    EXPECT_EQ(a.Stato(21), u"E");
}

TEST(ValoriTestata, BollaNuova) {
    AmbienteTestata a;
    // The DDT family writes to DdtTest, so Testate and Controlla are given that table rather than
    // the FatTest used for invoices.
    a.Evadi(21, 21, QStringLiteral("DDT"));
    ASSERT_EQ(a.Testate(QStringLiteral("DdtTest")), QStringList{QStringLiteral("1")})
        << a.e.osErrori.toStdString();
    Controlla(a, QStringLiteral("DdtTest"), 1,
              Con(Comuni(), {
                                {"FattDocumento", "DDT"},
                                {"RagRB", "S"},
                                {"CauTrasporto", "Vendita"},
                                {"AspettoBene", "Scatole"},
                                {"DaFatturare", "S"},
                                {"PrezzoDDT", "V"},  // the customer's "T": the type's
                                {"MagazzDest", "0101000001"},
                                {"Interno", "N"},
                                {"PreDoc", "D"},
                                {"RagDDT", "X"},  // the customer's "T": "Fat.RagDDT"
                                {"Provenienza", "-"},
                                {"OrdAnno", "-"},
                                {"NumNota1", "N1"},
                                {"NumNota2", "-"},
                                {"NumNota3", "-"},
                            }));
}

TEST(ValoriTestata, OrdineNuovo) {
    AmbienteTestata a;
    // Turns on CopiaRifCli, so RifCli copies the customer's reference "Ord. cliente 77"; the
    // RifCliSenzaImpostazione case leaves it off and reads "-".
    a.Personale("CopiaRifCli", QStringLiteral("S"));
    a.Evadi(21, 21, QStringLiteral("ORD"));
    ASSERT_EQ(a.Testate(QStringLiteral("OrdVenTest")), QStringList{QStringLiteral("1")})
        << a.e.osErrori.toStdString();
    Controlla(a, QStringLiteral("OrdVenTest"), 1,
              Con(Comuni(), {
                                {"FattDocumento", "ORD"},
                                {"MagazzDest", "0101000001"},
                                {"Interno", "S"},
                                {"ConsTotale", "N"},
                                {"Descrizione", "Arredo ufficio"},
                                {"Indirizzo", "Via Po 3"},
                                {"RagSocCli", "Rossi srl"},
                                {"RagSocCli2", "Divisione uffici"},
                                {"Telefono", "011 555"},
                                {"Localita", "Torino"},
                                {"PartIva", "S"},  // of the quote's type, not the order's
                                {"OrdAperto", "s"},
                                {"PrezzoOrd", "L"},
                                {"RifCli", "Ord. cliente 77"},
                                {"Provenienza", "P"},
                                {"NumNota1", "NF"},
                                {"NumNota2", "N1"},
                                {"NumNota3", "-"},
                            }));
}

// One rule check: prepara alters a fresh environment, quote 21 is run as tipoDoc, then only campo
// of header 1 in tabella is compared with atteso.
struct CasoRegola {
    const char* nome;
    const char* tipoDoc;
    // A std::function lets each case carry its own setup, from a single SQL update to several
    // settings on a.e.
    std::function<void(AmbienteTestata&)> prepara;
    const char* tabella;
    const char* campo;
    const char* atteso;
};

// Names the case in the test listing and in a failure.
[[maybe_unused]] void PrintTo(const CasoRegola& c, std::ostream* os) {
    *os << c.nome;
}

// Parameterized by CasoRegola, with PrintTo giving each case its nome in listings and failures.
class RegoleTestata : public ::testing::TestWithParam<CasoRegola> {};

TEST_P(RegoleTestata, Valore) {
    const CasoRegola& c = GetParam();
    // Each case builds its own AmbienteTestata, so settings and SQL from one case never reach the
    // next.
    AmbienteTestata a;
    c.prepara(a);
    a.Evadi(21, 21, QLatin1String(c.tipoDoc));
    ASSERT_EQ(a.Testate(QLatin1String(c.tabella)), QStringList{QStringLiteral("1")})
        << a.e.osErrori.toStdString();
    // value(0) gives an empty string when nothing comes back, so a missing field fails as a
    // mismatch rather than an out-of-range read.
    EXPECT_EQ(a.Campi(QLatin1String(c.tabella), 1, {QLatin1String(c.campo)}).value(0),
              QLatin1String(c.atteso));
}

// Runs one SQL statement given as a Latin-1 literal, keeping each setup lambda to a line or two.
void Sql(AmbienteTestata& a, const char* sql) {
    a.db.Esegui(QLatin1String(sql));
}

// Test names come from nome, so each must be unique and made only of letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Casi, RegoleTestata,
    ::testing::Values(
        CasoRegola{"PeriodoIvaMese", "FAT", [](AmbienteTestata& a) { a.e.oiPerIvaMese = 3; },
                   "FatTest", "PeriodoIva", "3"},
        CasoRegola{"PreDocDalParametroDitta", "FAT",
                   [](AmbienteTestata& a) {
                       // With the FAT type's PrefRegIva cleared, PreDoc falls back to "A", against
                       // the "B" that the type gives in FatturaNuova.
                       Sql(a,
                           "update FattDocumenti set PrefRegIva = NULL where FattDocumento = "
                           "'FAT'");
                   },
                   "FatTest", "PreDoc", "A"},
        CasoRegola{"PreDocUnoSpazio", "FAT",
                   [](AmbienteTestata& a) { a.e.osPrefDoc = QStringLiteral(" "); }, "FatTest",
                   "PreDoc", " "},
        CasoRegola{"PreDocBollaDaMaschera", "DDT",
                   [](AmbienteTestata& a) { a.e.osPrefDoc = QStringLiteral("Z"); }, "DdtTest",
                   "PreDoc", "Z"},
        CasoRegola{"DaFatturareTipoDiSpazi", "DDT",
                   [](AmbienteTestata& a) {
                       // An evasion type made only of two spaces is not taken as a value.
                       // DaFatturare becomes "N", where BollaNuova's type gives "S".
                       Sql(a,
                           "update FattDocumenti set FattDocEvasione = '  ' where "
                           "FattDocumento = 'DDT'");
                   },
                   "DdtTest", "DaFatturare", "N"},
        CasoRegola{"PrezzoDdtTMinuscolo", "DDT",
                   [](AmbienteTestata& a) {
                       // A lowercase "t" on the customer acts like the "T" of BollaNuova, so the
                       // type's "V" is used; the match ignores case.
                       Sql(a, "update PianoConti set PrezzoDDT = 't' where Conto = '000001'");
                   },
                   "DdtTest", "PrezzoDDT", "V"},
        CasoRegola{"PrezzoDdtDelCliente", "DDT",
                   [](AmbienteTestata& a) {
                       // Any other customer value, here "Q", is copied as it stands.
                       Sql(a, "update PianoConti set PrezzoDDT = 'Q' where Conto = '000001'");
                   },
                   "DdtTest", "PrezzoDDT", "Q"},
        CasoRegola{"OrdApertoAltroValore", "ORX", [](AmbienteTestata&) {}, "OrdVenTest",
                   "OrdAperto", "N"},
        CasoRegola{"OrdApertoAssente", "ORX",
                   [](AmbienteTestata& a) {
                       // With Aperto NULL on type ORX, OrdAperto is "N", the same result ORX's own
                       // value gives in the case before.
                       Sql(a,
                           "update FattDocumenti set Aperto = NULL where FattDocumento = "
                           "'ORX'");
                   },
                   "OrdVenTest", "OrdAperto", "N"},
        CasoRegola{"RifCliSenzaImpostazione", "ORD", [](AmbienteTestata&) {}, "OrdVenTest",
                   "RifCli", "-"},
        CasoRegola{"SplitPaymentIvaSosp", "FAT",
                   [](AmbienteTestata& a) {
                       // With oiSplitPay 2, the quote's IvaSosp "S" is not carried, and the
                       // invoice gets "N".
                       a.e.oiSplitPay = 2;
                       Sql(a, "update PreVenTest set IvaSosp = 'S' where NumRif = 21");
                   },
                   "FatTest", "IvaSosp", "N"},
        CasoRegola{"IvaSospDelPreventivo", "FAT",
                   [](AmbienteTestata& a) {
                       // With oiSplitPay 1, the same quote keeps IvaSosp "S".
                       a.e.oiSplitPay = 1;
                       Sql(a, "update PreVenTest set IvaSosp = 'S' where NumRif = 21");
                   },
                   "FatTest", "IvaSosp", "S"},
        CasoRegola{"RagDdtOrdineUnico", "DDT",
                   [](AmbienteTestata& a) {
                       // RagOrd "o" on the quote gives RagDDT "N" on the delivery note.
                       Sql(a, "update PreVenTest set RagOrd = 'o' where NumRif = 21");
                   },
                   "DdtTest", "RagDDT", "N"},
        CasoRegola{"RagDdtContratto", "DDT",
                   [](AmbienteTestata& a) {
                       // RagOrd "c" is carried into RagDDT unchanged, still lowercase.
                       Sql(a, "update PreVenTest set RagOrd = 'c' where NumRif = 21");
                   },
                   "DdtTest", "RagDDT", "c"},
        CasoRegola{"RagDdtDelCliente", "DDT",
                   [](AmbienteTestata& a) {
                       // A customer RagDDT of "Q" is copied as it stands, unlike the "T" of
                       // BollaNuova.
                       Sql(a, "update PianoConti set RagDDT = 'Q' where Conto = '000001'");
                   },
                   "DdtTest", "RagDDT", "Q"},
        CasoRegola{"CambioDellaRun", "FAT",
                   [](AmbienteTestata& a) {
                       // The quote is in USD at its own rate of 1.08.
                       Sql(a,
                           "update PreVenTest set Moneta = 'USD', Cambio = 1.08 where NumRif "
                           "= 21");
                       // With 1.25 passed to Funzione22 for USD, the header takes 1.25 over the
                       // quote's 1.08. Campi shows the decimal with a comma.
                       a.e.ogCambi->Funzione22(QStringLiteral("USD"), true, 1.25);
                   },
                   "FatTest", "Cambio", "1,25"},
        CasoRegola{"CambioMonetaCee", "FAT",
                   [](AmbienteTestata& a) {
                       Sql(a,
                           "update PreVenTest set Moneta = 'USD', Cambio = 1.08 where NumRif "
                           "= 21");
                       // Marking USD as Cee makes the header keep the quote's 1.08, even though
                       // the run holds 1.25 for USD.
                       Sql(a, "update Monete set Cee = 'S' where Moneta = 'USD'");
                       a.e.ogCambi->Funzione22(QStringLiteral("USD"), true, 1.25);
                   },
                   "FatTest", "Cambio", "1,08"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
