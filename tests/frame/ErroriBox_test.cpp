// The error boxes: the texts exactly as the program writes them, from the error being handled
// or from the caller's values, and the report handed to the host at start-up.
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "common/RiquadriFinti.h"
#include "frame/MostraErrore.h"
#include "frame/MsgCom.h"
#include "frame/StatoFrame.h"
#include "frame/frmConn.h"
#include "frame/frmMsgCom.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

// With no arguments MsgErrfrm takes number, description and source from the exception being
// handled and returns 1; the recorder writes each box as kind, buttons and text, with a line break
// shown as a literal \n.
TEST(MsgErrfrm, TextsFromTheErrorBeingHandled) {
    RiquadriRegistrati ui;
    try {
        throw Errore(ErrChiaveDuplicata, "Valore duplicato", "Articoli");
    } catch (...) {
        // A non-empty source follows the description after " - "; an empty one adds nothing.
        EXPECT_EQ(MsgErrfrm(), 1);
    }
    try {
        throw Errore(ErrDatiBloccati, "Dati bloccati", "");
    } catch (const Errore&) {
        MsgErrfrm(std::nullopt, std::nullopt, "",
                  "\r\nPassare alla visualizzazione livelli per "
                  "controllare");
    }
    try {
        // An exception that is not an Errore still gets a number and a text of its own, as the
        // third expected line shows.
        throw std::bad_alloc();
    } catch (...) {
        MsgErrfrm(std::nullopt, std::nullopt, "Apertura\r\n", "");
    }
    // No error pending: number 0 and an empty description.
    MsgErrfrm();
    EXPECT_EQ(ui.righe,
              QStringList({"MSGBOX|&Ok|Errore(3022): Valore duplicato - Articoli",
                           "MSGBOX|&Ok|Errore(3260): Dati bloccati\\nPassare alla visualizzazione "
                           "livelli per controllare",
                           "MSGBOX|&Ok|Apertura\\nErrore(7): Memoria esaurita",
                           "MSGBOX|&Ok|Errore(0): "}));
}

TEST(MsgErrfrm, TextsFromTheCallersValues) {
    struct Caso {
        std::optional<Variant> descrizione, numero;
        QString prima, dopo, atteso;
    };
    // A number given as text is printed as given.
    const Caso casi[] = {
        {Variant("Listino"), Variant(13), "", "", "Errore(13): Listino"},
        {Variant("Listino"), Variant("X1"), "Prima ", " dopo", "Prima Errore(X1): Listino dopo"},
        // A given description takes no source; a missing number is the handled error's.
        {Variant("Proprio"), std::nullopt, "", "", "Errore(3197): Proprio"},
        // A missing description is the handled error's, with its source.
        {std::nullopt, Variant(5), "", "", "Errore(5): Cambiati - Documenti"},
    };
    for (const Caso& c : casi) {
        try {
            throw Errore(ErrDatiCambiati, "Cambiati", "Documenti");
        } catch (...) {
            EXPECT_EQ(TestoErrore(c.descrizione, c.numero, c.prima, c.dopo), c.atteso);
        }
    }
}

TEST(MsgErrfrm, ShowsOneOkButtonWithTheGivenTitle) {
    RiquadriInterattivi ui;
    auto schermo = InstallaSchermo(1024, 768);
    QString titolo;
    QStringList pulsanti;
    QString testo;
    // The hook receives the modal frmMsgCom, reads its caption, buttons and label, then clicks the
    // first button so the call can return.
    QuandoModale([&](QWidget* w) {
        auto* f = qobject_cast<frmMsgCom*>(w);
        titolo = f->windowTitle();
        for (auto* b : f->ComEsegui) {
            pulsanti << b->text();
        }
        testo = f->LabMessaggio->text();
        QTest::mouseClick(f->ComEsegui[0], Qt::LeftButton);
    });
    // The fifth argument becomes the window caption.
    EXPECT_EQ(MsgErrfrm(Variant("Errore del driver"), Variant(3146), "", "", QString("Movimenti")),
              1);
    EXPECT_EQ(titolo, "Movimenti");
    EXPECT_EQ(pulsanti, QStringList({"&Ok"}));
    EXPECT_EQ(testo, "Errore(3146): Errore del driver");
}

TEST(MostraErrore, SystemBoxWithTheSameText) {
    RiquadriRegistrati ui;
    try {
        throw Errore(ErrNessunRecord, "Nessun record corrente", "");
    } catch (...) {
        // MostraErrore builds the same text but uses the system box with a plain OK button,
        // returning RispOk.
        EXPECT_EQ(MostraErrore(std::nullopt, std::nullopt, "", ""), RispOk);
    }
    MostraErrore(Variant("Listino"), Variant(94), "", "\r\nListino non aggiornato");
    EXPECT_EQ(ui.righe, QStringList({"MSGBOX|OK|Errore(3021): Nessun record corrente",
                                     "MSGBOX|OK|Errore(94): Listino\\nListino non aggiornato"}));
}

class ErroreAvvio : public ::testing::Test {
protected:
    void TearDown() override { frmConn::Scarica(); }
    MenuClientFinto host;
    GlobaleProva<MenuClient*> collegamento{gMenuClient, &host};
};

// At start-up the box is not shown by the program but sent to the host as InviaComando with MsgBox
// and Tutti, keeping line breaks as \r\n.
TEST_F(ErroreAvvio, TheReportGoesToTheHostAndTheSplashCloses) {
    RiquadriRegistrati ui;
    frmConn::Carica();
    try {
        throw Errore(ErrTipo, "Tipo non corrispondente", "frmEvasPre.Form_Load");
    } catch (...) {
        MostraErroreAvvio(std::nullopt, std::nullopt, "Evasione Preventivi\r\n", "");
    }
    EXPECT_EQ(frmConn::Caricata(), nullptr);
    try {
        throw Errore(ErrTipo, "Tipo non corrispondente", "");
    } catch (...) {
        MostraErroreAvvio(std::nullopt, std::nullopt, "P: ", " S");
    }
    MostraErroreAvvio(Variant("Form mancante"), Variant(438), "", "");
    // With a source, the host's text shows the source in place of the description; with an empty
    // source, the description.
    EXPECT_EQ(host.chiamate,
              QStringList({"InviaComando|MsgBox|Tutti|Evasione Preventivi\r\nErrore(13): "
                           "frmEvasPre.Form_Load",
                           "InviaComando|MsgBox|Tutti|P: Errore(13): Tipo non corrispondente S",
                           "InviaComando|MsgBox|Tutti|Errore(438): Form mancante"}));
    // The program itself shows nothing.
    EXPECT_TRUE(ui.righe.isEmpty());
}

TEST_F(ErroreAvvio, PasswordsAreMaskedAndAFailingHostReachesTheCaller) {
    MostraErroreAvvio(Variant("Connessione ODBC;DSN=az;UID=u;PWD=segreta;"), Variant(3059), "", "");
    EXPECT_EQ(host.chiamate.last(),
              "InviaComando|MsgBox|Tutti|Errore(3059): Connessione ODBC;DSN=az;UID=u;PWD=***;");

    // Once the host fails, its Errore reaches the caller and the splash loaded just before stays
    // open.
    host.errori.insert("InviaComando", ErrHostNonAttivo);
    frmConn::Carica();
    try {
        MostraErroreAvvio(Variant("x"), Variant(1), "", "");
        FAIL() << "the host's error must reach the caller";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrHostNonAttivo);
    }
    // The splash is closed only after the report went out.
    EXPECT_NE(frmConn::Caricata(), nullptr);

    // A null host also makes the report throw.
    gMenuClient = nullptr;
    EXPECT_THROW(MostraErroreAvvio(Variant("x"), Variant(1), "", ""), Errore);
}
