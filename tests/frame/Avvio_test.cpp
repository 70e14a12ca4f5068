// Start-up under the menu host: the command-line keys, registration and announcement, the
// failures that end it, and the terminal's price rights.
#include "ProgrammaProva.h"

#include <QDir>
#include <QFontInfo>

namespace {

using Avvio = ProgrammaProva;

// The field is split at its first space only: the rest keeps its inner spaces, a field with no
// space gives an empty second key, and "?" is preset to show that both outputs are always
// overwritten.
TEST(ChiaviPrg, IlCampoPSiDivideAlPrimoSpazio) {
    struct Caso {
        QString campo, keyPrg, keySec;
    };
    const Caso casi[] = {
        {"EVAPRE 3", "EVAPRE", "3"},
        {"EVAPRE 3 4  x", "EVAPRE", "3 4  x"},
        {"EVAPRE", "EVAPRE", ""},
        {"", "", ""},
    };
    for (const Caso& c : casi) {
        QString prg = "?", sec = "?";
        DividiChiaviPrg(c.campo, prg, sec);
        EXPECT_EQ(prg, c.keyPrg) << c.campo.toStdString();
        EXPECT_EQ(sec, c.keySec) << c.campo.toStdString();
    }
}

// The terminal is disabled only when its name is an entry in the ";" list, ignoring case, so
// "term1" matches "TERM1". An empty list disables none.
TEST(ChiaviPrg, TerminaleAbilitato) {
    EXPECT_TRUE(TerminaleAbilitato("TERM1", ""));
    EXPECT_TRUE(TerminaleAbilitato("TERM1", "TERM2;TERM3"));
    EXPECT_FALSE(TerminaleAbilitato("TERM1", "TERM2;term1;TERM3"));
    EXPECT_FALSE(TerminaleAbilitato("TERM1", "TERM1"));
}

TEST_F(Avvio, RegistraAnnunciaEApreLaFormRichiesta) {
    // The /F value is given in capitals with spaces around it, yet it still opens frmEvasPre.
    Avvia("/M:MENU1 /P:EVAPRE 3 x /F: FRMEVASPRE ");
    EXPECT_EQ(gsIdMenu, "MENU1");
    EXPECT_EQ(gsKeyPrg, "EVAPRE");
    EXPECT_EQ(gsKeySec, "3 x");
    ASSERT_GE(host.chiamate.size(), 2);
    // Registration comes first, then PrepProcCorr is sent to every process, and its reply is kept
    // in gsRispProcCorr.
    EXPECT_EQ(host.chiamate[0], "Registra|MENU1|EVAPRE|3 x");
    EXPECT_EQ(host.chiamate[1], "InviaComando|PrepProcCorr|Tutti|-");
    EXPECT_EQ(gsRispProcCorr, "proc 1");

    // The parameter form is loaded after the hidden main window, shown, and holds the keys.
    const QList<QWidget*> caricate = MaschereCaricate();
    ASSERT_EQ(caricate.size(), 2);
    EXPECT_EQ(caricate[0], gFrmPrincipale.data());
    EXPECT_FALSE(gFrmPrincipale->isVisible());
    EXPECT_EQ(caricate[1], parametri.data());
    EXPECT_TRUE(parametri->isVisible());
    // The start-up set the program's font before the form existed.
    EXPECT_EQ(QFontInfo(parametri->font()).family(), "Liberation Sans");
    EXPECT_EQ(parametri->property("osKeySec").toString(), "3 x");
    EXPECT_EQ(parametri->property("osParam").toString(), "/H:guida.chm");
    EXPECT_EQ(parametri->property("oiLoadOk").toInt(), 1);
    EXPECT_TRUE(riquadri.righe.contains("FORM|frmEvasPre"));
    EXPECT_TRUE(Riquadri().isEmpty()) << Riquadri().join('\n').toStdString();
    EXPECT_EQ(gsNomeDb, db.Nome());
    // The program's context is linked to the database and the host link start-up opened, and
    // holds the company's parameters; the form works with it.
    const ContestoAzienda& az = AziendaProgramma();
    // The company context shares the global connection and the host link, and AziendaPrg gives
    // back this same object.
    ASSERT_TRUE(az.db.Valida());
    EXPECT_EQ(&az.db.Conn(), gConn.get());
    EXPECT_EQ(az.db.Nome(), db.Nome());
    EXPECT_EQ(az.host, &host);
    EXPECT_EQ(az.gsDescAzie, "Ditta Prova");
    EXPECT_EQ(&AziendaPrg(), &az);
    EXPECT_EQ(gsDataMinima, "01/01/1900");
    EXPECT_EQ(CodiceUscita(), 0);
    EXPECT_EQ(gFrmPrincipale->oiChiudi, 0);
}

// Menu versions below 1.07, or an empty one, make AddSeg send just 27. From 1.07 on it sends the
// pair [27;gsRispProcCorr], and the reply replaces gsRispProcCorr. "1,1" also counts as at least
// 1.07.
TEST_F(Avvio, AddSegPortaLaCoppiaDallaVersioneMenu107) {
    struct Caso {
        const char* versione;
        QString atteso;
        QString rispProcCorr;
    };
    const Caso casi[] = {
        {"1.06", "InviaComando|AddSeg|Tutti|27", "proc 1"},
        {"", "InviaComando|AddSeg|Tutti|27", "proc 1"},
        {"1.07", "InviaComando|AddSeg|Tutti|[27;proc 1]", "proc 2"},
        {"1,1", "InviaComando|AddSeg|Tutti|[27;proc 1]", "proc 2"},
    };
    host.risposte.insert("AddSeg", QString("proc 2"));
    for (const Caso& c : casi) {
        host.chiamate.clear();
        host.parametri.insert("VersMenu", QString(c.versione));
        Avvia();
        EXPECT_TRUE(host.chiamate.contains(c.atteso)) << c.versione << "\n"
                                                      << host.chiamate.join('\n').toStdString();
        EXPECT_EQ(gsRispProcCorr, c.rispProcCorr) << c.versione;
        // Loaded windows are deleted and gScMenu is reset after each case, so the next Avvia
        // starts again.
        for (QWidget* f : MaschereCaricate()) {
            delete f;
        }
        gScMenu.reset();
    }
}

TEST_F(Avvio, UnDatabaseErrChiudeSenzaMessaggio) {
    // A database the open gives back under a name beginning "err:" (in any case).
    const QString vecchia = QDir::currentPath();
    // The copy gives the odd name a real file in the working directory. The old directory is
    // restored right after Avvia.
    ASSERT_TRUE(QFile::copy(db.Nome(), db.Cartella() + "/eRR:azienda.db"));
    ASSERT_TRUE(QDir::setCurrent(db.Cartella()));
    host.parametri.insert("NomeDBAzie", QString("eRR:azienda.db"));
    Avvia();
    QDir::setCurrent(vecchia);

    EXPECT_TRUE(Riquadri().isEmpty()) << Riquadri().join('\n').toStdString();
    // No open is recorded and AddSeg is never sent. The start-up stops after the database step,
    // with no box.
    EXPECT_TRUE(aperture.isEmpty());
    EXPECT_FALSE(host.chiamate.join('\n').contains("AddSeg"));
    // The deferred close is requested: the process ends with a non-zero status.
    EXPECT_EQ(gFrmPrincipale->oiChiudi, 2);
    EXPECT_TRUE(gFrmPrincipale->timChiudi->isActive());
    EXPECT_EQ(CodiceUscita(), 1);
    ASSERT_TRUE(Attendi([this] { return fineProcesso > 0; }));
    EXPECT_TRUE(MaschereCaricate().isEmpty());
    EXPECT_EQ(gScMenu, nullptr);
    EXPECT_TRUE(host.chiamate.contains("Disconnetti"));
}

TEST_F(Avvio, SenzaMenuMessaggioEChiusura) {
    // With no host to reach, start-up shows the message, leaves gMenuClient null and sets exit
    // code 1.
    hostAssente = true;
    Avvia();
    EXPECT_EQ(Riquadri(), QStringList{"MSGBOX|&Ok|Il menu principale non è in esecuzione\\n"
                                      "Questo programma non può essere eseguito autonomamente"});
    EXPECT_EQ(gMenuClient, nullptr);
    EXPECT_EQ(CodiceUscita(), 1);
    // The entry's last step has no host to ask.
    LeggiDisabTermVisPrz();
    EXPECT_FALSE(gbDisabTermVisPrz);
    ASSERT_TRUE(Attendi([this] { return fineProcesso > 0; }));
    EXPECT_TRUE(MaschereCaricate().isEmpty());
}

// An error on the FileIni request, after the link is up, picks the box text: 5 and 7 have fixed
// texts, and any other number shows its number and description with a start-up hint.
TEST_F(Avvio, UnErroreDelMenuDopoIlCollegamentoHaIlSuoMessaggio) {
    struct Caso {
        int numero;
        QString riga;
    };
    const Caso casi[] = {
        {5,
         "MSGBOX|OK|Il menu principale non è in esecuzione\\nQuesto programma non può essere "
         "eseguito autonomamente"},
        {7, "MSGBOX|OK|Memoria esaurita\\nChiudere qualche programma e riprovare"},
        {3146, "MSGBOX|OK|Errore (3146): " + DescrizioneErrore(3146) +
                   "\\nProbabilmente il menù non è stato avviato correttamente"},
    };
    for (const Caso& c : casi) {
        riquadri.righe.clear();
        host.errori.clear();
        host.errori.insert("FileIni", c.numero);
        Avvia();
        EXPECT_EQ(Riquadri(), QStringList{c.riga}) << c.numero;
        EXPECT_EQ(gFrmPrincipale->oiChiudi, 2);
        for (QWidget* f : MaschereCaricate()) {
            delete f;
        }
        gScMenu.reset();
    }
}

// In each case the process ends exactly once with code 0. It shows no box and no form, clears both
// global links, and disconnects only once.
TEST_F(Avvio, FineDuranteLAvvioChiudeSenzaMessaggi) {
    // "fine" reaches the program while start-up waits for the host: before the connection,
    // inside it, after the company parameters.
    for (const char* durante : {"Versione", "PwdDbAzie", "VersMenu"}) {
        riquadri.righe.clear();
        host.chiamate.clear();
        fineProcesso = 0;
        host.fineDurante = durante;
        Avvia();
        // The program's answer to "fine" is an empty string.
        EXPECT_EQ(host.rispostaFine, Variant(QString())) << durante;
        EXPECT_TRUE(Riquadri().isEmpty()) << durante << Riquadri().join('\n').toStdString();
        EXPECT_FALSE(riquadri.righe.contains("FORM|frmEvasPre")) << durante;
        EXPECT_TRUE(MaschereCaricate().isEmpty()) << durante;
        EXPECT_EQ(fineProcesso, 1) << durante;
        EXPECT_EQ(gConn, nullptr) << durante;
        EXPECT_EQ(gMenuClient, nullptr) << durante;
        // The program's context was unlinked before the links went (after the parameters it
        // had been linked).
        EXPECT_FALSE(AziendaProgramma().db.Valida()) << durante;
        EXPECT_EQ(AziendaProgramma().host, nullptr) << durante;
        EXPECT_EQ(CodiceUscita(), 0) << durante;
        EXPECT_EQ(host.chiamate.filter("Disconnetti").size(), 1) << durante;
        // AddSeg may appear only when "fine" arrives at VersMenu.
        EXPECT_TRUE(host.chiamate.filter("AddSeg").isEmpty() || QString(durante) == "VersMenu")
            << durante;
    }
}

// By default the lookup list neither locks nor moves the cursor. HlpSpost "3" locks the move to 3.
TEST_F(Avvio, LaListaDiRicercaPrendeLoSpostamentoDelCursore) {
    Avvia();
    ASSERT_NE(gFrmAiuto, nullptr);
    EXPECT_FALSE(gFrmAiuto->obLockSpostaCurs);  // Help/HlpSpost empty: left as it is
    EXPECT_EQ(gFrmAiuto->oiSpostaCurs, 0);
    EXPECT_EQ(gFrmAiuto->odRisVid, -1);  // the help factor: Generale -1, no scaling

    for (QWidget* f : MaschereCaricate()) {
        delete f;
    }
    gScMenu.reset();
    host.parametri.insert("Personal.Help.§HlpSpost", QString("3"));
    Avvia();
    ASSERT_NE(gFrmAiuto, nullptr);
    EXPECT_TRUE(gFrmAiuto->obLockSpostaCurs);
    EXPECT_EQ(gFrmAiuto->oiSpostaCurs, 3);
}

TEST_F(Avvio, ParametriDiLancioIrraggiungibili) {
    // The same error 5 on ParametriLancio gets the link-problem message, not the one FileIni gets.
    host.errori.insert("ParametriLancio", 5);
    Avvia();
    EXPECT_EQ(Riquadri(), QStringList{"MSGBOX|&Ok|Problemi col collegamento col menù\\n"
                                      "Forse questo programma non è stato lanciato correttamente"});
    EXPECT_EQ(gFrmPrincipale->oiChiudi, 2);
}

TEST_F(Avvio, TerminaleSenzaPrezzi) {
    Avvia();
    // The flag is read again on each call: a list that holds "term1" disables prices for this
    // terminal, and an empty list enables them again.
    host.parametri.insert("Personal.Preventivi.§DisabTermVisPrz", QString("TERM9;term1"));
    LeggiDisabTermVisPrz();
    EXPECT_TRUE(gbDisabTermVisPrz);
    host.parametri.insert("Personal.Preventivi.§DisabTermVisPrz", QString(""));
    LeggiDisabTermVisPrz();
    EXPECT_FALSE(gbDisabTermVisPrz);
}

}  // namespace
