// Lookup set-up and field decoding over a stand-in component: the account-kind rule, the
// settings given to the component before a list, the decoding loop with its automatic list,
// the reads by code and the component's events.
#include "company/AiutoCampi.h"
#include "MascheraProva.h"
#include "common/GlobaleProva.h"
#include "common/PiattaformaFinta.h"
#include "common/RiquadriFinti.h"
#include "common/TeskAiutoFinto.h"
#include "company/AiutoUtilPrg.h"
#include "company/ContestoAzienda.h"
#include "frame/MsgCom.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <utility>

namespace {

class Campi : public ::testing::Test {
protected:
    // QStringList::filter matches substrings, so Elenchi keeps every recorded MostraAiuto line,
    // and Letture counts the host calls whose text contains `nome`.
    QStringList Elenchi() const { return aiuto.finto.chiamate.filter("MostraAiuto"); }
    int Letture(const QString& nome) const {
        return static_cast<int>(prova.host.chiamate.filter(nome).size());
    }

    // The settings read once a process (article images, inactive articles) and the frame's INI
    // files, empty for the test and put back when it ends.
    GlobaleProva<QString> immagini{msImmagini, QString()};
    GlobaleProva<QString> dirImgArt{msDirImgArt, QString()};
    GlobaleProva<QString> imgDove{msImgDove, QString()};
    GlobaleProva<int32_t> imgSpazio{mlImgSpazio, 0};
    GlobaleProva<QString> noDecInattivi{gsNoDecInattivi, QString()};
    GlobaleProva<QString> fileIni{gsFileIni, QString()};
    GlobaleProva<QString> fileIniDb{gsFileIniDb, QString()};
    MascheraProva prova;
    // Declared after `prova`, which it is built from.
    ContestoMaschera ctx{prova};
    AiutoProva aiuto;
    QLineEdit campo;
    QLabel descrizione;
};

// Each row holds a kind, a key, the typed text and the expected kind; the failure message names
// the row. With kind "-1" and key 114 the answer turns on the text: "cliente" gives "3", "Gianni"
// "1" and "zeta" "0". Kind "f" gives an empty answer.
TEST(NormValoreAiuto, TheAccountKindRule) {
    struct Caso {
        const char* tipo;
        int tasto;
        const char* digitato;
        const char* atteso;
    };
    const Caso casi[] = {
        {"3", 113, "", "3"},      {"3", 114, "fornitore", "3"}, {"-4", 113, "", "0"},
        {"-2", 113, "", "2"},     {"-1", 114, "cliente", "3"},  {"-1", 114, "Gianni", "1"},
        {"-1", 114, "zeta", "0"}, {"c3", 113, "", "3"},         {"c3", 114, "", "3"},
        {"xc", 113, "", "0"},     {"xc", 114, "fabbro", "2"},   {"g", 115, "zeta", "1"},
        {"xg", 114, "g", "1"},    {"f", 113, "", ""},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(NormValoreAiuto(c.tipo, static_cast<int16_t>(c.tasto), c.digitato),
                  QString::fromUtf8(c.atteso))
            << c.tipo << " " << c.tasto << " " << c.digitato;
    }
}

TEST_F(Campi, KeysOutsideTheFunctionKeysOpenNothing) {
    for (int tasto : {0, 112, 124}) {
        int16_t scelto = 0;
        EXPECT_TRUE(
            PrepAiuto("Moneta", &campo, &descrizione, static_cast<int16_t>(tasto), {}, scelto)
                .isEmpty());
    }
    // Keys 0, 112 and 124 open no list and make no host call either; -1 and 123 each open one,
    // hence the two recorded lists below.
    EXPECT_TRUE(Elenchi().isEmpty());
    EXPECT_TRUE(prova.host.chiamate.isEmpty());
    int16_t scelto = 0;
    PrepAiuto("Moneta", &campo, &descrizione, -1, {}, scelto);
    PrepAiuto("Moneta", &campo, &descrizione, 123, {}, scelto);
    EXPECT_EQ(Elenchi().size(), 2);
}

TEST_F(Campi, ColumnsOfTheListFromTheSettings) {
    struct Caso {
        const char* tabella;
        Variant tipo;
        int tasto;
        const char* colonne;  // what the list is given
    };
    prova.Personal("Help", "ContoCampi3", "PartitaIva,Localita");
    prova.Personal("Help", "ContoCampi", "Localita");
    prova.Personal("Help", "MonetaCampi", ",NO,NumDec");
    prova.Personal("Help", "ArticoloCampi", "Prezzo");
    const Caso casi[] = {
        {"Conto", Variant(3), 113, "PartitaIva,Localita"},
        {"Conto", Variant(-4), 113, "Localita"},  // kind "0": no suffix
        {"Conto", Variant(2), 113, "Localita"},   // ContoCampi2 empty: ContoCampi
        {"Moneta", Variant(), 113, ""},           // ",No," turns the columns off
        {"Articolo", Variant(), 116, "Prezzo"},
    };
    for (const Caso& c : casi) {
        int16_t scelto = 0;
        PrepAiuto(c.tabella, &campo, &descrizione, static_cast<int16_t>(c.tasto), c.tipo, scelto);
        // Counting from 0, field 4 of the recorded MostraAiuto line holds the columns:
        // MostraAiuto, table, key, kind, columns, filter, text.
        EXPECT_EQ(Elenchi().last().section('|', 4, 4), QString::fromUtf8(c.colonne)) << c.tabella;
    }
    int16_t scelto = 0;
    // Columns given by the caller are passed as they are, even though the MonetaCampi setting
    // above turns its columns off.
    PrepAiuto("Moneta", &campo, &descrizione, 113, {}, scelto, ",Cee");
    EXPECT_EQ(Elenchi().last().section('|', 4, 4), ",Cee");
}

TEST_F(Campi, SearchOptionsPassThroughAndTheFocusColourAroundTheList) {
    prova.Personal("Tutti", "CFHelpRic11", "PartitaIva");
    prova.Personal("Help", "ContoSQLPass", "s");
    // A distinct back colour: the snapshot shows glColGotFocus while the list is open, and the
    // check after it shows this colour back once it closes.
    aiuto.finto.ricerca.olColBackOk = 0x010203;
    int16_t scelto = 0;
    PrepAiuto("Conto", &campo, &descrizione, 113, 3, scelto);
    EXPECT_EQ(aiuto.finto.ricerca.ovLeggiPar("CFHelpRic11"), Variant("PartitaIva"));
    EXPECT_EQ(aiuto.finto.ricerca.ovLeggiPar("CFHelpRic12"), Variant(""));
    // During the list: the focus colour, pass-through on, margins 0, no images.
    EXPECT_EQ(aiuto.finto.statoElenchi.last(),
              QString::number(glColGotFocus) + "|Vero|Falso|0|0|0|0||0");
    EXPECT_EQ(aiuto.finto.ricerca.olColBackOk, 0x010203);

    // Pass-through is a per-table setting (ContoSQLPass above); Moneta has none, so the second
    // field of the snapshot is Falso.
    PrepAiuto("Moneta", &campo, &descrizione, 113, {}, scelto);
    EXPECT_TRUE(
        aiuto.finto.statoElenchi.last().startsWith(QString::number(glColGotFocus) + "|Falso|"));
}

TEST_F(Campi, ArticleImagesBelowTheList) {
    QTemporaryDir dir;
    // The main INI points at a temporary file; the fixture's GlobaleProva puts the previous path
    // back. DirImmagini is relative, so it is joined to DriveDB, which gives
    // /srv/azienda/immagini.
    gsFileIni = dir.filePath("brevix.ini");
    QFile ini(gsFileIni);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Base]\nDirImmagini=immagini\nDriveDB=/srv/azienda\n");
    ini.close();
    // An 800×600 screen: half its height is 300 pixels, that is 4500 twips at 15 twips a pixel,
    // and half its width is 6000 twips.
    auto schermo = InstallaSchermo(800, 600);
    prova.Personal("Articoli", "Immagini", "S");
    prova.Personal("Articoli", "ImgDove", "B");

    int16_t scelto = 0;
    PrepAiuto("Articolo", &campo, &descrizione, 113, {}, scelto);
    // Half the screen's height is 4500 twips: the default 2000 is smaller.
    EXPECT_EQ(aiuto.finto.statoElenchi.last().section('|', 2), "Vero|0|2000|0|0||0");
    EXPECT_EQ(aiuto.finto.valori.value("DirImgArt"), Variant("/srv/azienda/immagini"));
    EXPECT_EQ(aiuto.finto.valori.value("NomeColImg"), Variant("Immagine"));
    EXPECT_EQ(aiuto.finto.valori.value("DoveMostraImg"), Variant("B"));
    // During the list the snapshot showed MostraImg on (Vero); after it, both the component's
    // value and the list setting are back to false.
    EXPECT_EQ(aiuto.finto.valori.value("MostraImg"), Variant(false));
    EXPECT_EQ(aiuto.finto.elenco.ovLeggiPar("MostraImg"), Variant(false));

    // Read once a run: a changed setting counts from the next start.
    PrepAiuto("Articolo", &campo, &descrizione, 113, {}, scelto);
    EXPECT_EQ(Letture("Personal.Articoli.§Immagini"), 1);
    // Another list clears the margins.
    PrepAiuto("Moneta", &campo, &descrizione, 113, {}, scelto);
    EXPECT_EQ(aiuto.finto.statoElenchi.last().section('|', 2), "Falso|0|0|0|0||0");
}

TEST_F(Campi, ImageRoomNeverPastHalfTheScreen) {
    auto schermo = InstallaSchermo(800, 600);
    prova.Personal("Articoli", "Immagini", "S");
    // 9000 twips asks for more than half of the 6000-twip half width, so the room is cut to that
    // half; with no ImgDove setting it goes to the right margin.
    prova.Personal("Articoli", "ImgSpazio", "9000");
    int16_t scelto = 0;
    PrepAiuto("Articolo", &campo, &descrizione, 113, {}, scelto);
    // Right of the list: half the width, 6000 twips.
    EXPECT_EQ(aiuto.finto.statoElenchi.last().section('|', 2), "Vero|0|0|0|6000||0");
}

TEST_F(Campi, WithoutAutomaticListsAMissingCodeIsOnlyDecoded) {
    campo.setText("XX");
    EXPECT_EQ(DecodCodice(ctx.az, "Moneta", &campo, &descrizione), Variant(false));
    EXPECT_TRUE(Elenchi().isEmpty());
    EXPECT_EQ(descrizione.text(), kDescrizioneInesistente);
    // An empty field is only decoded, whatever the settings.
    ctx.az.gsDecodHelpAbil = "C";
    campo.clear();
    EXPECT_EQ(DecodCodice(ctx.az, "Moneta", &campo, &descrizione), Variant(false));
    EXPECT_TRUE(Elenchi().isEmpty());
}

TEST_F(Campi, AMissingCodeSearchesByCodeThenByDescriptionAndNoMore) {
    ctx.az.gsDecodHelpAbil = "c";
    aiuto.finto.elenco.ovLeggiPar("RetZeroRec", 0);
    // Three answers are queued, but only two lists open: one by code (key 113) and one by
    // description (key 114), both finding nothing. The EUR pick is never reached.
    aiuto.finto.elenchi = {{true, {}, {}}, {true, {}, {}}, {false, "EUR", "Euro"}};
    campo.setText("XX");
    EXPECT_EQ(DecodCodice(ctx.az, "Moneta", &campo, &descrizione), Variant(false));
    EXPECT_EQ(Elenchi(),
              (QStringList{"MostraAiuto|Moneta|113|-|||XX", "MostraAiuto|Moneta|114|-|||XX"}));
    // During the searches "RetZeroRec" is 1 and a list is open; afterwards as before.
    EXPECT_TRUE(aiuto.finto.statoElenchi.last().endsWith("|1|1"));
    EXPECT_EQ(aiuto.finto.elenco.ovLeggiPar("RetZeroRec").intero(), 0);
    EXPECT_EQ(ctx.az.giStatoAiuto, 0);
}

TEST_F(Campi, APickedCodeIsDecodedWithItsFields) {
    ctx.az.gsDecodHelpAbil = "D";
    // Setting "D" opens the list by description (key 114) with the caller's filter. The pick
    // writes FAT into the field, and the requested fields come back in array form from the row
    // added here.
    aiuto.finto.Aggiungi("FattDocumento", "FAT", "Fattura", {{"Tipo", "F"}, {"Segno", "+"}});
    aiuto.finto.elenchi = {{false, "FAT", "Fattura"}};
    campo.setText("FA");
    Variant campi = Variant::Array{"Tipo", "Segno"};
    EXPECT_EQ(DecodCodice(ctx.az, "FattDocumento", &campo, &descrizione, {}, 0, 0, {}, &campi,
                          "tipo='F'"),
              Variant(true));
    EXPECT_EQ(Elenchi(), QStringList{"MostraAiuto|FattDocumento|114|-||tipo='F'|FA"});
    EXPECT_EQ(campo.text(), "FAT");
    EXPECT_EQ(descrizione.text(), "Fattura");
    EXPECT_EQ(campi, Variant(Variant::Array{"F", "+"}));
}

TEST_F(Campi, PersonalKeysPerTable) {
    ctx.az.gsDecodHelpAbil = "C";
    ctx.az.gbDecodHelpPersKey = true;
    // With personal keys on, HlpArticolo n selects key 111 + n, so 3 gives 114.
    prova.Personal("Tutti", "HlpArticolo", "3");
    campo.setText("VI");
    DecodCodice(ctx.az, "Articolo", &campo, &descrizione);
    EXPECT_EQ(Elenchi().last().section('|', 2, 2), "114");

    // 1 gives key 112, which no list takes: nothing opens and the answer is false.
    prova.Personal("Tutti", "HlpArticolo", "1");
    aiuto.finto.chiamate.clear();
    EXPECT_EQ(DecodCodice(ctx.az, "Articolo", &campo, &descrizione), Variant(false));
    EXPECT_TRUE(Elenchi().isEmpty());

    // Without a personal key the setting's number n gives the special mode -(n+1).
    ctx.az.gbDecodHelpPersKey = false;
    ctx.az.gsDecodHelpAbil = "2";
    DecodCodice(ctx.az, "Moneta", &campo, &descrizione);
    EXPECT_EQ(Elenchi().last().section('|', 2, 2), "-3");
}

TEST_F(Campi, TheArticleCodeTableDecodesFirstAndListsAsArticles) {
    ctx.az.gsDecodHelpAbil = "C";
    prova.Personal("Articoli", "NoDecInattivi", "S");
    campo.setText("VI");
    Variant nessuno;
    // NoDecInattivi "S" adds the inactive-article filter to the decode on ArticoloCod; the list
    // that follows opens on Articolo with no filter and the typed text.
    DecodCampo(ctx.az, "ArticoloCod", &campo, &descrizione, {}, 0, 0, {}, &nessuno, {}, -1, {}, -1);
    const QStringList chiamate = aiuto.finto.chiamate;
    ASSERT_GE(chiamate.size(), 2);
    EXPECT_EQ(chiamate[0], "Decodifica|ArticoloCod|VI| (ucase(Inattivo)<>'S') ");
    EXPECT_EQ(chiamate[1], "MostraAiuto|Articolo|113|-|||VI");
}

TEST_F(Campi, CancellingTheListBringsBackTheTextAndAPickedAccountEndsInDisplayForm) {
    ctx.az.gsDecodHelpAbil = "C";
    // The user typed a name; the field shows it while the list searches it.
    campo.setText("rossi");
    // The queue is empty, so the list closes without a pick: the answer is false and the field
    // keeps what the user typed.
    EXPECT_EQ(DecodConto(ctx.az, &campo, &descrizione, -1, 3), Variant(false));
    EXPECT_EQ(Elenchi(), (QStringList{"MostraAiuto|Conto|113|3|||rossi"}));
    EXPECT_EQ(campo.text(), "rossi");

    // A code in editing form is shown in display form; cancelling keeps that form.
    campo.setText("0101");
    aiuto.finto.chiamate.clear();
    EXPECT_EQ(DecodConto(ctx.az, &campo, &descrizione, -1, 3), Variant(false));
    EXPECT_EQ(Elenchi(), (QStringList{"MostraAiuto|Conto|113|3|||0101"}));
    EXPECT_EQ(campo.text(), "01-01");

    aiuto.finto.Aggiungi("Conto", "10-01-000001", "Rossi Mario");
    // The pick arrives in editing form and ends in display form, 10-01-000001. That is the key the
    // row was added under, so the description is found.
    aiuto.finto.elenchi = {{false, "1001000001", "Rossi Mario"}};
    campo.setText("rossi");
    EXPECT_EQ(DecodConto(ctx.az, &campo, &descrizione, -1, 3), Variant(true));
    EXPECT_EQ(campo.text(), "10-01-000001");
    EXPECT_EQ(descrizione.text(), "Rossi Mario");
}

TEST_F(Campi, NoListWhileTheMessageBoxIsOnScreen) {
    RiquadriInterattivi interattivi;
    ctx.az.gsDecodHelpAbil = "C";
    campo.setText("XX");
    Variant risposta;
    bool visibile = false;
    // msgCom below blocks in its modal box. This action runs from the event loop while the box is
    // up: it decodes, then closes the box so that msgCom returns and the checks run.
    QuandoModale([&](QWidget* box) {
        visibile = MsgComVisibile();
        risposta = DecodCodice(ctx.az, "Moneta", &campo, &descrizione);
        box->close();
    });
    msgCom("Attendere");
    EXPECT_TRUE(visibile);
    EXPECT_EQ(risposta, Variant(false));
    EXPECT_TRUE(Elenchi().isEmpty());
}

TEST_F(Campi, ReadsByCodeLeaveInactiveArticlesOutWhenAsked) {
    aiuto.finto.Aggiungi("FattDocumento", "PRE", "Preventivo", {{"MagCausale", "VEN"}});
    Variant codice = "PRE";
    QString descr;
    Variant campi = "MagCausale";
    // A single field name gives a single value, and a found code answers 0.
    EXPECT_EQ(ApriAiuto("FattDocumento", codice, descr, {}, 0, 8, {}, 0, &campi).intero(), 0);
    EXPECT_EQ(campi, Variant("VEN"));

    ApriAiuto("articolo", codice, descr);
    prova.Personal("Articoli", "NoDecInattivi", "S");
    // The setting was still empty at the first article read, so changing it now leaves the filter
    // out and the host is read only once.
    ApriAiuto("articolo", codice, descr);  // the setting was read at the first article read
    EXPECT_EQ(aiuto.finto.chiamate.last(), "ApriElenco|articolo|PRE|");
    EXPECT_EQ(Letture("NoDecInattivi"), 1);

    // Emptying the cached value makes the next article read fetch the setting again. It is now S,
    // so the filter appears, with "articolo" or "Articolo" alike, after a caller's filter joined
    // with " And ".
    gsNoDecInattivi.clear();
    ApriAiuto("articolo", codice, descr);
    EXPECT_EQ(aiuto.finto.chiamate.last(), "ApriElenco|articolo|PRE| (ucase(Inattivo)<>'S') ");
    ApriAiuto("Articolo", codice, descr, {}, 0, 8, {}, 0, nullptr, "x = 1");
    EXPECT_EQ(aiuto.finto.chiamate.last(),
              "ApriElenco|Articolo|PRE|x = 1 And  (ucase(Inattivo)<>'S') ");
    // Only articles get the filter; other lookups keep the caller's filter as it is.
    ApriAiuto("Moneta", codice, descr, {}, 0, 8, {}, 0, nullptr, "x = 1");
    EXPECT_EQ(aiuto.finto.chiamate.last(), "ApriElenco|Moneta|PRE|x = 1");
}

TEST(SeparaConto, GroupLedgerAndAccount) {
    struct Caso {
        const char* codice;
        const char* gruppo;
        const char* mastro;
        const char* conto;
    };
    const Caso casi[] = {{"0102000123", "01", "02", "000123"},
                         {"01-02-000123", "01", "02", "000123"},
                         {"01", "01", "", ""},
                         {"", "", "", ""}};
    for (const Caso& c : casi) {
        // Each part starts as "x", so every case shows all three are overwritten, even with empty
        // parts.
        QString g = "x", m = "x", k = "x";
        SeparaConto(c.codice, g, m, k);
        EXPECT_EQ(g + '|' + m + '|' + k, QString("%1|%2|%3").arg(c.gruppo, c.mastro, c.conto))
            << c.codice;
    }
}

TEST(scTeskUtilPrg, AnswersTheComponentsEvents) {
    // Both key globals start empty and are put back when the test ends.
    const GlobaleProva<QString> keyPrgPrim(gsKeyPrgPrim, QString());
    const GlobaleProva<QString> keyPrgSec(gsKeyPrgSec, QString());
    auto finto = std::make_unique<TeskAiutoFinto>();
    TeskAiutoFinto* f = finto.get();
    int menu = 0;
    {
        scTeskUtilPrg utilPrg(std::move(finto), [&] { ++menu; });
        EXPECT_EQ(&utilPrg.ogTeskAiuti(), f);
        // The second primary key replaces the first, so only SECONDA is left.
        f->eventi.LanciaKeyPrim("PRIMA");
        f->eventi.LanciaKeyPrim("SECONDA");
        f->eventi.LanciaKeySec("SEC");
        EXPECT_EQ(gsKeyPrgPrim, "SECONDA");
        EXPECT_EQ(gsKeyPrgSec, "SEC");
        f->eventi.ClsMainMenuFrm();
        EXPECT_EQ(menu, 1);
        Variant filtro, ritorno;
        // An empty filter is answered with 113 and a return of -1, while a filter the caller set
        // is left as it is.
        f->eventi.ClsPrepDecod("id", "base", "campo", "X", 0, filtro, ritorno);
        EXPECT_EQ(ritorno, Variant(int16_t{-1}));
        EXPECT_EQ(filtro, Variant(int32_t{113}));
        filtro = "Tipo='P'";
        f->eventi.ClsPrepDecod("id", "base", "campo", "X", 0, filtro, ritorno);
        EXPECT_EQ(filtro, Variant("Tipo='P'"));
    }
}

TEST(scTeskUtilPrg, WithoutAHookTheMenuComesForward) {
    MascheraProva prova;
    scTeskUtilPrg utilPrg(std::make_unique<TeskAiutoFinto>());
    utilPrg.ogTeskAiuto().ClsMainMenuFrm();
    EXPECT_EQ(prova.host.chiamate, QStringList{"PortaInPrimoPiano|Tutti"});
    // The host call is made to fail with 5; bringing the menu forward must not throw.
    prova.host.errori["PortaInPrimoPiano"] = 5;
    EXPECT_NO_THROW(utilPrg.ogTeskAiuto().ClsMainMenuFrm());
}

TEST(EseguiAiuto, TheRateComesFromTheComponent) {
    AiutoProva aiuto;
    // Only USD has a rate, so GBP below answers false.
    aiuto.finto.cambi["USD"] = 1.08;
    double cambio = 0;
    Data data;
    EXPECT_EQ(EseguiAiuto("USD", Data::daGma(2026, 2, 1), cambio, data), Variant(true));
    EXPECT_DOUBLE_EQ(cambio, 1.08);
    EXPECT_EQ(EseguiAiuto("GBP", Data::daGma(2026, 2, 1), cambio, data), Variant(false));
}

TEST(ComponenteAiuto, MissingComponentIsAnError) {
    // Without the frame's component, put back when the test ends.
    const GlobaleProva<TeskAiuto*> senza(gAiuto, nullptr);
    QLineEdit campo("X");
    QLabel d;
    // This overload takes no context, so it relies on gAiuto, which is null here.
    EXPECT_THROW(DecodCodice("Moneta", &campo, &d), Errore);
}

}  // namespace
