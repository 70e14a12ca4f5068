/*
 * Checks the JSON text used on the host link and the message layer built on it. ScriviJson and
 * LeggiJson turn program Variants into JSON bytes and back, and the tests pin down which kinds
 * survive a round trip and which inputs are refused. DecodificaMessaggio and CodificaMessaggio map
 * one JSON line to a MessaggioHost and back, and the cases require the re-encoded line to equal
 * the input byte for byte. CodificaMessaggioPerLog is checked to hide password values, using the
 * request's name when the line printed is an answer to it.
 */
#include "suite/host/ProtocolloHost.h"
#include "suite/host/JsonHost.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>
#include <ostream>

#include <string>

namespace {

// One ScriviJson case: the Variant to write, the exact bytes expected, and a label that PrintTo
// and the failure message show.
struct CasoScrittura {
    const char* descrizione;
    Variant valore;
    const char* json;
};

// Names the case in the test listing and in a failure.
[[maybe_unused]] void PrintTo(const CasoScrittura& c, std::ostream* os) {
    *os << c.descrizione;
}

// Parameterised over CasoScrittura so that each value kind runs as its own named case.
class ScriviJsonTest : public ::testing::TestWithParam<CasoScrittura> {};

// Compares bytes exactly, so number layout matters: a whole double keeps its ".0" (3.0 gives
// "3.0") while 1e20 is written with an exponent, "1e+20".
TEST_P(ScriviJsonTest, ScriveIlValoreNellaSuaForma) {
    EXPECT_EQ(ScriviJson(GetParam().valore), QByteArray(GetParam().json)) << GetParam().descrizione;
}

INSTANTIATE_TEST_SUITE_P(
    Valori, ScriviJsonTest,
    ::testing::Values(
        CasoScrittura{"testo", Variant("Euro"), R"("Euro")"},
        CasoScrittura{"testo vuoto", Variant(QString()), R"("")"},
        CasoScrittura{"intero a 16 bit", Variant(int16_t(-27)), "-27"},
        CasoScrittura{"intero a 32 bit", Variant(2000000000), "2000000000"},
        CasoScrittura{"doppio intero con la frazione", Variant(3.0), "3.0"},
        CasoScrittura{"doppio", Variant(1.07), "1.07"},
        CasoScrittura{"doppio grande", Variant(1e20), "1e+20"},
        CasoScrittura{"importo", Variant(Currency::daTesto(u"1936,27").value()), "1936.27"},
        CasoScrittura{"importo intero", Variant(Currency::daIntero(5)), "5.0"},
        CasoScrittura{"flag vero", Variant(true), "true"},
        CasoScrittura{"flag falso", Variant(false), "false"},
        CasoScrittura{"Null", Variant::Null(), "null"},
        CasoScrittura{"data", Variant(Data::daGma(2026, 12, 14)), R"("2026-12-14")"},
        CasoScrittura{"data con ora", Variant(Data(Data::daGma(2026, 1, 2).giorno(), 3723)),
                      R"("2026-01-02 01:02:03")"},
        CasoScrittura{"array annidato",
                      Variant(Variant::Array{27, "proc", Variant(Variant::Array{true}), Variant()}),
                      R"([27,"proc",[true],null])"},
        CasoScrittura{"caratteri da proteggere", Variant("a\"b\\c\nd\re\tf\x01g"),
                      R"("a\"b\\c\nd\re\tf\u0001g")"},
        CasoScrittura{"non ASCII resta UTF-8", Variant(u"§ç~$!^ è €"), "\"§ç~$!^ è €\""}),
    [](const auto& info) { return "caso" + std::to_string(info.index); });

// Reading keeps the kind the text shows. A number with no point or exponent that fits in 32 bits
// is Intero32. A number with a point or exponent is Doppio (3.0, -2.5e1 gives -25.0, 1E2 gives
// 100.0). 12345678901 is above 2^31-1, so it also becomes a double. "-0" is expected back as the
// integer 0.
TEST(LeggiJson, IlDoppioRestaDoppioELInteroIntero) {
    const auto nodo = LeggiJson(R"([3, 3.0, -2.5e1, 1E2, 12345678901, -0, true, false, null])");
    ASSERT_TRUE(nodo);
    const Variant v = nodo->valore();
    const Variant::Array atteso{3, 3.0,  -25.0, 100.0,          12345678901.0,
                                0, true, false, Variant::Null()};
    EXPECT_EQ(v, Variant(atteso));
    EXPECT_EQ(v.array()[0].tipo(), Variant::Tipo::Intero32);
    EXPECT_EQ(v.array()[1].tipo(), Variant::Tipo::Doppio);
    EXPECT_EQ(v.array()[4].tipo(), Variant::Tipo::Doppio);  // too wide for 32 bits
}

TEST(LeggiJson, TestiConSequenzeDiEscape) {
    const auto nodo = LeggiJson(R"("a\"b\\c\/d\n\u00e8\u20ac\ud83d\ude00\ud800x")");
    ASSERT_TRUE(nodo);
    EXPECT_EQ(nodo->valore(), Variant(QString::fromUtf8("a\"b\\c/d\nè€😀\uFFFDx")));
}

// Runs ScriviJson and then LeggiJson. 2.0 stays a double because the writer kept its ".0". The
// int16_t 1 returns as a plain 1, the quote and newline inside the text survive, and the empty
// nested array stays an empty array.
TEST(LeggiJson, AndataERitornoConservaTipiETesti) {
    const Variant v(Variant::Array{int16_t(1), -7, 0.1, 2.0, Currency::daIntero(12), "€\n\"", true,
                                   Variant::Null(), Variant(Variant::Array{})});
    const auto nodo = LeggiJson(ScriviJson(v));
    ASSERT_TRUE(nodo);
    // Whole numbers come back as 32-bit integers and amounts as doubles: the link has no
    // finer kinds.
    const Variant atteso(Variant::Array{1, -7, 0.1, 2.0, 12.0, "€\n\"", true, Variant::Null(),
                                        Variant(Variant::Array{})});
    EXPECT_EQ(nodo->valore(), atteso);
}

// Each text must make LeggiJson return nothing: input cut short, trailing commas, an object key
// with no value or with no quotes, partial literals, extra text after a complete value, "1." and
// "1e" with nothing after them, a lone sign, a leading point, an unknown or short escape, a raw
// newline inside a string, and single quotes.
TEST(LeggiJson, RifiutaCiòCheNonÈJson) {
    for (const char* testo :
         {"", " ", "[1,", "[1,]", "{\"a\"}", "{\"a\":1,}", "{a:1}", "tru", "nul", "\"a", "\"a\nb\"",
          "[1] x", "1.", "-", ".5", "1e", "\"\\x\"", "\"\\u12\"", "'a'"}) {
        EXPECT_FALSE(LeggiJson(testo)) << testo;
    }
    // 200 nested arrays are refused even though they are well formed, so the reader's nesting
    // limit is below 200.
    const QByteArray profondo = QByteArray(200, '[') + QByteArray(200, ']');
    EXPECT_FALSE(LeggiJson(profondo));
}

// An object parses into a node, but valore() on it raises Errore with ErrTipo. Objects are read
// only by the message layer, as the oggetto result further down shows.
TEST(LeggiJson, UnOggettoNonHaValoreDelProgramma) {
    const auto nodo = LeggiJson(R"([{"a":1}])");
    ASSERT_TRUE(nodo);
    try {
        (void)nodo->valore();
        FAIL() << "nessun errore";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrTipo);
    }
}

// One message line with every field DecodificaMessaggio is expected to fill. Fields the line's
// form does not carry keep empty values: an empty nome, an empty args array, a default Variant,
// numero 0 and an empty testo.
struct CasoMessaggio {
    const char* riga;
    MessaggioHost::Tipo tipo;
    qint64 id;
    const char* nome;
    Variant args;    // Array for requests
    Variant valore;  // result or reply
    int numero;
    const char* testo;
};

// Names the case in the test listing and in a failure.
[[maybe_unused]] void PrintTo(const CasoMessaggio& c, std::ostream* os) {
    *os << c.riga;
}

class MessaggioTest : public ::testing::TestWithParam<CasoMessaggio> {};

// Checks both directions. Decoding fills the fields, and encoding the result gives back the same
// bytes, so key order and number layout must stay stable.
TEST_P(MessaggioTest, DecodificaERicodificaLaStessaRiga) {
    const CasoMessaggio& c = GetParam();
    const auto m = DecodificaMessaggio(c.riga);
    ASSERT_TRUE(m) << c.riga;
    EXPECT_EQ(m->tipo, c.tipo);
    EXPECT_EQ(m->id, c.id);
    EXPECT_EQ(m->nome, QString::fromUtf8(c.nome));
    EXPECT_EQ(Variant(m->args), c.args);
    EXPECT_EQ(m->valore, c.valore);
    EXPECT_EQ(m->numero, c.numero);
    EXPECT_EQ(m->testo, QString::fromUtf8(c.testo));
    EXPECT_EQ(CodificaMessaggio(*m), QByteArray(c.riga));
}

// Calls and events carry a name and args, while results, replies and errors answer by id. A result
// line with no "result" key decodes to a default Variant, and "result":null decodes to
// Variant::Null. The two re-encode differently, so they must stay distinct. Event args may hold
// nested arrays, and an error carries its number and text inside a nested object.
INSTANTIATE_TEST_SUITE_P(
    Forme, MessaggioTest,
    ::testing::Values(
        CasoMessaggio{R"({"id":7,"call":"LeggiParametro","args":["Ditta.Moneta",""]})",
                      MessaggioHost::Tipo::Chiamata, 7, "LeggiParametro",
                      Variant(Variant::Array{"Ditta.Moneta", ""}), Variant(), 0, ""},
        CasoMessaggio{R"({"id":7,"result":"Euro"})", MessaggioHost::Tipo::Risultato, 7, "",
                      Variant(Variant::Array{}), Variant("Euro"), 0, ""},
        CasoMessaggio{R"({"id":8})", MessaggioHost::Tipo::Risultato, 8, "",
                      Variant(Variant::Array{}), Variant(), 0, ""},
        CasoMessaggio{R"({"id":9,"result":null})", MessaggioHost::Tipo::Risultato, 9, "",
                      Variant(Variant::Array{}), Variant::Null(), 0, ""},
        CasoMessaggio{
            R"({"id":3,"event":"EseguiComando","args":["MENU1","3","FEInvio",[0,0,0,"",0,0,1234]]})",
            MessaggioHost::Tipo::Evento, 3, "EseguiComando",
            Variant(Variant::Array{"MENU1", "3", "FEInvio",
                                   Variant(Variant::Array{0, 0, 0, "", 0, 0, 1234})}),
            Variant(), 0, ""},
        CasoMessaggio{R"({"id":3,"reply":true})", MessaggioHost::Tipo::Risposta, 3, "",
                      Variant(Variant::Array{}), Variant(true), 0, ""},
        CasoMessaggio{R"({"id":4,"error":{"number":5,"text":"Menu chiuso"}})",
                      MessaggioHost::Tipo::Errore, 4, "", Variant(Variant::Array{}), Variant(), 5,
                      "Menu chiuso"}),
    [](const auto& info) { return "caso" + std::to_string(info.index); });

// An object result goes into oggetto as key/value pairs in their original order, not into valore,
// and encoding writes it back in that order.
TEST(Messaggio, IlRisultatoOggettoEIlLancio) {
    const auto m =
        DecodificaMessaggio(R"({"id":2,"result":{"osParam":"/H:a.chm","osTipoForm":"2"}})");
    ASSERT_TRUE(m && m->oggetto);
    ASSERT_EQ(m->oggetto->size(), 2u);
    EXPECT_EQ((*m->oggetto)[0].first, "osParam");
    EXPECT_EQ((*m->oggetto)[0].second, Variant("/H:a.chm"));
    EXPECT_EQ(CodificaMessaggio(*m),
              R"({"id":2,"result":{"osParam":"/H:a.chm","osTipoForm":"2"}})");
}

// Lines that must be refused: text that is not an object; an id that is missing, zero, a string or
// written with a fraction; a name that is not text; args that are not an array; an object inside
// event args or inside a reply; and an error object without number and text.
TEST(Messaggio, RigheCheNonSonoMessaggi) {
    for (const char* riga : {"", "[]", R"({"call":"Utente"})", R"({"id":0,"call":"Utente"})",
                             R"({"id":"1","call":"Utente"})", R"({"id":1.0,"call":"Utente"})",
                             R"({"id":1,"call":5})", R"({"id":1,"call":"Utente","args":"x"})",
                             R"({"id":1,"event":"EseguiComando","args":[{"a":1}]})",
                             R"({"id":1,"error":{}})", R"({"id":1,"reply":[{"a":1}]})"}) {
        EXPECT_FALSE(DecodificaMessaggio(riga)) << riga;
    }
}

// RispostaA picks the key from the request's kind: a call gets "result" and an event gets "reply".
// ErroreA puts number and text under "error". Both copy the request's id.
TEST(Messaggio, LeRisposteRiprendonoLIdETipoDellaRichiesta) {
    MessaggioHost chiamata = MessaggioHost::Chiamata("Utente", {});
    chiamata.id = 12;
    MessaggioHost evento = MessaggioHost::Evento("EseguiComando", {"M", "", "esiste"});
    evento.id = 4;
    EXPECT_EQ(CodificaMessaggio(MessaggioHost::RispostaA(chiamata, "mario")),
              R"({"id":12,"result":"mario"})");
    EXPECT_EQ(CodificaMessaggio(MessaggioHost::RispostaA(evento, true)),
              R"({"id":4,"reply":true})");
    EXPECT_EQ(CodificaMessaggio(MessaggioHost::ErroreA(evento, 3022, "doppio")),
              R"({"id":4,"error":{"number":3022,"text":"doppio"}})");
}

// One log case: the request gives the name that decides the hiding, messaggio is the line to
// print, and atteso is the text expected in the log.
struct CasoLog {
    const char* descrizione;
    const char* richiesta;  // the request, as a line
    const char* messaggio;  // what is printed: the request itself or its answer
    const char* atteso;
};

// Names the case in the test listing and in a failure.
[[maybe_unused]] void PrintTo(const CasoLog& c, std::ostream* os) {
    *os << c.descrizione;
}

class LogTest : public ::testing::TestWithParam<CasoLog> {};

// A message that is itself a request is passed with nullptr as its request. An answer is passed
// the decoded request, so the hiding can look at the name that was asked for.
TEST_P(LogTest, NascondeIValoriDellePassword) {
    const CasoLog& c = GetParam();
    const auto richiesta = DecodificaMessaggio(c.richiesta);
    const auto m = DecodificaMessaggio(c.messaggio);
    ASSERT_TRUE(richiesta && m);
    EXPECT_EQ(CodificaMessaggioPerLog(*m, m->richiesta() ? nullptr : &*richiesta),
              QByteArray(c.atteso))
        << c.descrizione;
}

// A result is replaced by "***" when the parameter's name contains "Pwd" or "Password", in any
// case, even when the result is a number (42). The request that names such a parameter prints
// unchanged. In an InviaComando call whose command name contains "Pwd", the last argument is
// hidden. For an EseguiComando event of that kind, the fourth argument, a whole array, becomes
// "***", and the event's reply is hidden too. In any text, including an error text, the value
// after "PWD=" or "Password=" is hidden up to the next ";" and the rest is kept.
INSTANTIATE_TEST_SUITE_P(
    Password, LogTest,
    ::testing::Values(
        CasoLog{"il valore di un parametro password",
                R"({"id":1,"call":"LeggiParametro","args":["SqlPwd",""]})",
                R"({"id":1,"result":"segreta"})", R"({"id":1,"result":"***"})"},
        CasoLog{"il nome si vede, maiuscole o minuscole",
                R"({"id":1,"call":"LeggiParametro","args":["PwdDbAzie",""]})",
                R"({"id":1,"call":"LeggiParametro","args":["PwdDbAzie",""]})",
                R"({"id":1,"call":"LeggiParametro","args":["PwdDbAzie",""]})"},
        CasoLog{"Password nel nome",
                R"({"id":2,"call":"LeggiParametro","args":["Ditta.PASSWORD",""]})",
                R"({"id":2,"result":42})", R"({"id":2,"result":"***"})"},
        CasoLog{"un parametro qualunque resta in chiaro",
                R"({"id":3,"call":"LeggiParametro","args":["Ditta.Moneta",""]})",
                R"({"id":3,"result":"Euro"})", R"({"id":3,"result":"Euro"})"},
        CasoLog{"il parametro di un comando password",
                R"({"id":4,"call":"InviaComando","args":["ImpostaPwd","Tutti","segreta"]})",
                R"({"id":4,"call":"InviaComando","args":["ImpostaPwd","Tutti","segreta"]})",
                R"({"id":4,"call":"InviaComando","args":["ImpostaPwd","Tutti","***"]})"},
        CasoLog{"la risposta di un evento password",
                R"({"id":5,"event":"EseguiComando","args":["M","3","ChiediPwd",["a","b"]]})",
                R"({"id":5,"reply":"segreta"})", R"({"id":5,"reply":"***"})"},
        CasoLog{"il parametro di un evento password",
                R"({"id":5,"event":"EseguiComando","args":["M","3","ChiediPwd",["a","b"]]})",
                R"({"id":5,"event":"EseguiComando","args":["M","3","ChiediPwd",["a","b"]]})",
                R"({"id":5,"event":"EseguiComando","args":["M","3","ChiediPwd","***"]})"},
        CasoLog{"una password dentro un testo di connessione",
                R"({"id":6,"call":"LeggiParametro","args":["ConnectDBAzie",""]})",
                R"({"id":6,"result":"ODBC;DSN=az;UID=io;PWD=segreta;APP=x"})",
                R"({"id":6,"result":"ODBC;DSN=az;UID=io;PWD=***;APP=x"})"},
        CasoLog{"anche nel testo di un errore",
                R"({"id":7,"call":"LeggiParametro","args":["X",""]})",
                R"({"id":7,"error":{"number":3059,"text":"login: Password=segreta"}})",
                R"({"id":7,"error":{"number":3059,"text":"login: Password=***"}})"}),
    [](const auto& info) { return "caso" + std::to_string(info.index); });

}  // namespace
