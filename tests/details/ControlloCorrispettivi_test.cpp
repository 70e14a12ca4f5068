// The set-up check of a retail-receipt run, against a stand-in lookup component and host: its
// messages, the first problem winning, and the set-up it leaves for the movement headers.
#include "common/ContestoProva.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "common/TeskAiutoFinto.h"
#include "details/Corrispettivi.h"
#include "frame/StatoFrame.h"
#include "run/scEvaPrev.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct CasoControllo {
    const char* nome;
    // Copied into obEvACorrisp before the check runs.
    bool corrispettivo;
    // The quote type PRE: "" absent, "?" unreadable, else "MagCausale|MagCausaleRientro".
    const char* tipo;
    // Reasons that exist, "code=Dest" (comma separated), and those that cannot be read.
    const char* causali;
    // Each code here is registered as unreadable under the key "magcausale|code".
    const char* illeggibili;
    // CauCon.GruppoCliCorr, MastroCliCorr, ContoCliCorr.
    const char* cliente;
    // The expected return value: true means the check reported a problem and wrote its message.
    bool esito;
    // Compared only when esito is true; otherwise the error text must still hold its sentinel.
    const char* messaggio;
    // What the check leaves: "cauMagDoc|cauMagCorr|dest|gruppo|mastro|conto".
    const char* campi;
};

// Lets gtest print a failing case by its name instead of dumping the struct's pointers.
void PrintTo(const CasoControllo& c, std::ostream* os) {
    *os << c.nome;
}

// A fresh fixture is built for each case, so no lookup entry or host parameter leaks from one row
// of the table into the next.
class ControlloCorrispettivi : public ::testing::TestWithParam<CasoControllo> {
protected:
    void SetUp() override { host.utente = QStringLiteral("mario"); }

    // Joins the six set-up values in the order of `campi`, so "|||||" means every one is empty.
    QString Campi() const {
        return QStringList{c.CauMagDoc(),     c.CauMagCorr(),    c.DestCorr(),
                           c.GruppoCliCorr(), c.MastroCliCorr(), c.ContoCliCorr()}
            .join(u'|');
    }

    MenuClientFinto host;
    // Members are built in declaration order, so host already exists when menu is handed its
    // address.
    HostProgramma menu{&host};
    AiutoProva aiuto;
    scEvaPrev e;
    Corrispettivi c;
};

TEST_P(ControlloCorrispettivi, Messaggi) {
    const CasoControllo& caso = GetParam();
    const QString tipo = QString::fromUtf8(caso.tipo);
    // "?" makes reading type PRE fail; the key uses the lowercase table name, unlike the name
    // given to Aggiungi.
    if (tipo == u"?") {
        aiuto.finto.illeggibili << QStringLiteral("fattdocumento|PRE");
    } else if (!tipo.isEmpty()) {
        // The form must hold a bar or cause[1] is out of range; "VEN|" gives "VEN" and "", a type
        // with no return reason.
        const QStringList cause = tipo.split(u'|');
        aiuto.finto.Aggiungi(QStringLiteral("FattDocumento"), QStringLiteral("PRE"),
                             QStringLiteral("Preventivo"),
                             {{QStringLiteral("MagCausale"), cause[0]},
                              {QStringLiteral("MagCausaleRientro"), cause[1]}});
    }
    // SkipEmptyParts makes "" register nothing; each entry must contain "=" or p[1] is out of
    // range.
    for (const QString& causale : QString::fromUtf8(caso.causali).split(u',', Qt::SkipEmptyParts)) {
        const QStringList p = causale.split(u'=');
        // The code serves as both key and description; only Dest matters to the check.
        aiuto.finto.Aggiungi(QStringLiteral("MagCausale"), p[0], p[0],
                             {{QStringLiteral("Dest"), p[1]}});
    }
    for (const QString& codice :
         QString::fromUtf8(caso.illeggibili).split(u',', Qt::SkipEmptyParts)) {
        aiuto.finto.illeggibili << QStringLiteral("magcausale|") + codice;
    }
    // value() gives an empty string past the end, so "" sets all three parameters empty and
    // "09|09|" leaves only the account empty.
    const QStringList cliente = QString::fromUtf8(caso.cliente).split(u'|');
    host.parametri.insert(QStringLiteral("CauCon.GruppoCliCorr"), cliente.value(0));
    host.parametri.insert(QStringLiteral("CauCon.MastroCliCorr"), cliente.value(1));
    host.parametri.insert(QStringLiteral("CauCon.ContoCliCorr"), cliente.value(2));
    // Every case checks type PRE, the code registered above.
    e.osFattDocPre = QStringLiteral("PRE");
    e.obEvACorrisp = caso.corrispettivo;

    // The sentinel shows whether the check wrote to the text at all.
    QString errore = QStringLiteral("prima");
    EXPECT_EQ(c.LetCtrFatDocOrdErr(e, errore), caso.esito);
    // A usable set-up leaves the caller's text alone.
    EXPECT_EQ(errore, caso.esito ? QString::fromUtf8(caso.messaggio) : QStringLiteral("prima"));
    // Checked on failure too: what was read before the problem stays, e.g. "VEN|COR||||" when VEN
    // cannot be read, so both reasons come from the type but no destination is kept.
    EXPECT_EQ(Campi(), QString::fromUtf8(caso.campi));
}

// A case that fails has a message and campi holding only what was read before the failure; a case
// that passes has no message.
const CasoControllo kCasi[] = {
    {"TipoMancante", true, "", "", "", "09|09|999999", true, "tipo documento PRE non trovato",
     "|||||"},
    {"TipoIlleggibile", true, "?", "", "", "09|09|999999", true,
     "Errore nella lettura del tipo documento PRE", "|||||"},
    // The document type's own reason is checked even outside a retail run.
    {"CausaleDocMancante", false, "VEN|", "", "", "", true, "causale di magazzino VEN non trovata",
     "VEN|||||"},
    {"CausaleDocIlleggibile", true, "VEN|COR", "COR=C", "VEN", "09|09|999999", true,
     "Errore nella lettura della causale di magazzino VEN", "VEN|COR||||"},
    {"NormalePassaSenzaRientro", false, "VEN|", "VEN=C", "", "", false, "", "VEN|||||"},
    {"SenzaCausaleRientro", true, "VEN|", "VEN=C", "", "09|09|999999", true,
     "Nel tipo documento PRE manca la causale di magazzino per evasione a corrispettivo",
     "VEN|||||"},
    {"RientroMancante", true, "|COR", "", "", "09|09|999999", true,
     "causale di magazzino per evasione a corrispettivo COR non trovata", "|COR||||"},
    {"RientroIlleggibile", true, "|COR", "", "COR", "09|09|999999", true,
     "Errore nella lettura della causale di magazzino per evasione a corrispettivo COR",
     "|COR||||"},
    // "c" is "C": the retail customer is read, and its account is missing.
    {"ClienteSenzaConto", true, "|COR", "COR=c", "", "09|09|", true,
     "Manca nei parametri iniziali (Conti comuni) il codice cliente per corrispettivo",
     "|COR|c|09|09|"},
    {"ClienteSoloConto", true, "VEN|COR", "VEN=C,COR=C", "", "||999999", false, "",
     "VEN|COR|C|||999999"},
    // Goods not to a customer: no retail customer needed, none kept.
    {"DestinazioneNonCliente", true, "|COR", "COR=F", "", "09|09|999999", false, "", "|COR|F|||"},
};

// Test names come from nome, so each must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Casi, ControlloCorrispettivi, ::testing::ValuesIn(kCasi),
                         [](const auto& info) { return std::string(info.param.nome); });

// A second check keeps nothing of the first: another type's reason, no retail customer.
TEST(ControlloCorrispettiviRipetuto, SoloLUltimoConta) {
    // Built by hand rather than through the fixture, so one pair of objects sees both checks.
    MenuClientFinto host;
    HostProgramma menu(&host);
    AiutoProva aiuto;
    // Both types leave the document reason empty, so only the return reason is read.
    aiuto.finto.Aggiungi(QStringLiteral("FattDocumento"), QStringLiteral("PRE"), QString(),
                         {{QStringLiteral("MagCausale"), QString()},
                          {QStringLiteral("MagCausaleRientro"), QStringLiteral("COR")}});
    aiuto.finto.Aggiungi(QStringLiteral("FattDocumento"), QStringLiteral("PRX"), QString(),
                         {{QStringLiteral("MagCausale"), QString()},
                          {QStringLiteral("MagCausaleRientro"), QStringLiteral("RES")}});
    aiuto.finto.Aggiungi(QStringLiteral("MagCausale"), QStringLiteral("COR"), QString(),
                         {{QStringLiteral("Dest"), QStringLiteral("C")}});
    aiuto.finto.Aggiungi(QStringLiteral("MagCausale"), QStringLiteral("RES"), QString(),
                         {{QStringLiteral("Dest"), QStringLiteral("M")}});
    // Only the account is set; as in ClienteSoloConto, that is enough to pass.
    host.parametri.insert(QStringLiteral("CauCon.ContoCliCorr"), QStringLiteral("999999"));
    scEvaPrev e;
    e.obEvACorrisp = true;
    Corrispettivi c;
    QString errore;
    e.osFattDocPre = QStringLiteral("PRE");
    // COR goes to "C", so the retail customer is read and its account kept.
    ASSERT_FALSE(c.LetCtrFatDocOrdErr(e, errore));
    EXPECT_EQ(c.ContoCliCorr(), u"999999");
    e.osFattDocPre = QStringLiteral("PRX");
    // Same objects, other type: RES goes to "M", not a customer.
    ASSERT_FALSE(c.LetCtrFatDocOrdErr(e, errore));
    EXPECT_EQ(c.CauMagCorr(), u"RES");
    EXPECT_EQ(c.DestCorr(), u"M");
    // The account kept by the first check must not survive the second.
    EXPECT_EQ(c.ContoCliCorr(), u"");
}

}  // namespace
