// The host's commands and the roads to the end of the program.
#include "ProgrammaProva.h"
#include "common/TeskAiutoFinto.h"

#include <QCloseEvent>
#include <QDialog>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <utility>

namespace {

using Comandi = ProgrammaProva;

// A window that refuses its unload while `rifiuta` holds.
class FinestraOstinata : public QWidget {
public:
    bool rifiuta = true;

protected:
    void closeEvent(QCloseEvent* e) override {
        if (rifiuta) {
            e->ignore();
        } else {
            e->accept();
        }
    }
};

// The window the platform gives the keyboard to (offscreen the application's active window is
// left empty when a hidden window is shown and activated again).
bool HaIlFuoco(QWidget* f) {
    return f->windowHandle() && QGuiApplication::focusWindow() == f->windowHandle();
}

Variant Array(std::initializer_list<Variant> v) {
    return Variant(Variant::Array(v));
}

TEST_F(Comandi, IlDispatcherRispondeACiascunComando) {
    gsKeyPrgPrim = "PRIM";
    gsKeyPrgSec = "SEC";
    struct Caso {
        QString comando;
        Variant param;
        Variant risposta;
        QStringList riquadri;
    };
    const QString errore9 = "MSGBOX|&Ok|Errore(9): " + DescrizioneErrore(9) + " - GestComandoMenu";
    const QString errore13 = "MSGBOX|&Ok|Errore(13): " + DescrizioneErrore(13);
    const Caso casi[] = {
        {"esiste", {}, true, {}},
        {"ESISTE", {}, true, {}},
        {"Esiste", {}, true, {}},
        {"sconosciuto", {}, QString(), {}},
        {"comandoprgclie", {}, QString(), {}},
        {"paramprgclie", {}, QString("$Default$"), {}},
        {"KeyPrgPrim", {}, QString("PRIM"), {}},
        {"keyprgsec", {}, QString("SEC"), {}},
        {"FEInvio",
         Array({0, 0, 0, "", 0, 0, 1234}),
         QString(),
         {"MSGBOX|&Ok|Inviate 1.234 fatture"}},
        {"FEINVIO",
         Array({0, 0, "0", "A12 A13", 0, 0, "3"}),
         QString(),
         {"MSGBOX|&Ok|Inviate 3 fatture\\nFatture non inviate per erroriA12 A13"}},
        {"feinvio",
         Array({0, 0, 7, "rete assente"}),
         QString(),
         {"MSGBOX|&Ok|Errore nell'invio delle fatture\\nErr: 7 - rete assente"}},
        {"FEAttesa", Array({0, 0, 0, 5}), QString(), {"MSGBOX|&Ok|Ci sono 5 fatture in attesa"}},
        {"FEAttesa", Array({0, 0, 0, 0}), QString(), {}},
        {"FEAttesa",
         Array({0, 0, 2, "scaduto"}),
         QString(),
         {"MSGBOX|&Ok|Errore nella richiesta di fatture in attesa\\nErr: 2 - scaduto"}},
        // A malformed parameter: an empty reply and the error box, never a failure.
        {"FEInvio", Array({0, 0, 0, ""}), QString(), {errore9}},
        {"FEAttesa", Array({0, 0}), QString(), {errore9}},
        {"FEInvio", Array({}), QString(), {errore9}},
        {"FEInvio", QString("1234"), QString(), {errore13}},
        {"FEInvio", Variant(), QString(), {errore13}},
        {"FEAttesa", Array({0, 0, "zero", ""}), QString(), {errore13}},
        {"ritornoa", Array({Array({1})}), QString(), {errore13}},
    };
    for (const Caso& c : casi) {
        riquadri.righe.clear();
        Variant risposta = "non toccata";
        GestComandoMenu("MENU1", "3", c.comando, c.param, risposta);
        EXPECT_EQ(risposta, c.risposta) << c.comando.toStdString();
        ASSERT_EQ(Riquadri().size(), c.riquadri.size())
            << c.comando.toStdString() << Riquadri().join('\n').toStdString();
        for (qsizetype i = 0; i < c.riquadri.size(); ++i) {
            EXPECT_TRUE(Riquadri()[i].startsWith(c.riquadri[i]))
                << c.comando.toStdString() << "\n"
                << Riquadri()[i].toStdString() << "\n"
                << c.riquadri[i].toStdString();
        }
    }
}

TEST_F(Comandi, IlComandoArrivaDalMenuAttraversoIlContenitore) {
    Avvia();
    EXPECT_EQ(host.Comando("esiste"), Variant(true));
    EXPECT_EQ(gScMenu->UltCom(), "esiste");
    EXPECT_EQ(host.Comando("FEInvio", Array({"a", 0, 0, "", 0, 0, 1})), Variant(QString()));
    EXPECT_EQ(gScMenu->UltParam(), "a");
    EXPECT_TRUE(gScMenu->UltParamVar().isArray());
    EXPECT_EQ(host.Comando("FEInvio", Array({0})), Variant(QString()));
}

TEST_F(Comandi, FineConUnaFinestraModaleAperta) {
    Avvia();
    QDialog modale;
    Variant durante;
    QTimer::singleShot(20, [&] {
        durante = host.Comando("fine");
        modale.reject();
    });
    modale.exec();
    EXPECT_EQ(durante, Variant(QString("Maschera Modal")));
    EXPECT_EQ(MaschereCaricate().size(), 2);  // nothing was closed
    EXPECT_FALSE(gbInChiusura);
    EXPECT_EQ(fineProcesso, 0);

    // The modal window gone, "fine" closes everything and the process ends.
    EXPECT_EQ(host.Comando("fine"), Variant(QString()));
    EXPECT_TRUE(MaschereCaricate().isEmpty());
    EXPECT_EQ(fineProcesso, 1);
    EXPECT_FALSE(gbInChiusura);
    EXPECT_EQ(CodiceUscita(), 0);
    // No return to the menu; the form's secondary key released; the links released last.
    const QStringList c = host.chiamate;
    EXPECT_FALSE(c.contains("PortaInPrimoPiano|Tutti"));
    ASSERT_TRUE(c.contains("RilasciaChiaveSec|3"));
    ASSERT_TRUE(c.contains("Disconnetti"));
    EXPECT_LT(c.indexOf("RilasciaChiaveSec|3"), c.indexOf("Disconnetti"));
    EXPECT_EQ(gScMenu, nullptr);
    EXPECT_EQ(gMenuClient, nullptr);
    EXPECT_EQ(gConn, nullptr);
}

TEST_F(Comandi, FineRifiutataDaUnaFinestraNonRipeteLaModaleDiPrima) {
    Avvia();
    QDialog modale;
    Variant durante;
    QTimer::singleShot(20, [&] {
        durante = host.Comando("fine");
        modale.reject();
    });
    modale.exec();
    ASSERT_EQ(durante, Variant(QString("Maschera Modal")));

    auto* ostinata = new FinestraOstinata;
    ostinata->setObjectName("frmOstinata");
    CaricaForm(ostinata);
    EXPECT_EQ(host.Comando("fine"), Variant(QString("No Chiudi")));
    EXPECT_TRUE(ostinata->isVisible());  // shown again
    EXPECT_TRUE(FormCaricata("frmOstinata"));
    // The links stay while a window is left.
    EXPECT_FALSE(host.chiamate.contains("Disconnetti"));
    EXPECT_NE(gScMenu, nullptr);
    EXPECT_EQ(fineProcesso, 0);

    ostinata->rifiuta = false;
    EXPECT_EQ(host.Comando("fine"), Variant(QString()));
    EXPECT_EQ(fineProcesso, 1);
}

TEST_F(Comandi, RitornoaSenzaNomeAggiornaSoltantoLaLista) {
    Avvia();
    FinestraAiutoFinta aiuto;
    aiuto.visibile = true;
    gFrmAiuto = &aiuto;
    aperture.clear();
    const int prima = MaschereCaricate().size();
    EXPECT_EQ(host.Comando("ritornoa", QString()), Variant(QString()));
    EXPECT_EQ(host.Comando("ritornoa", QString("frmNonCaricata")), Variant(QString()));
    EXPECT_EQ(aiuto.comandi, (QStringList{"Button|Aggiorna", "Button|Aggiorna"}));
    EXPECT_TRUE(aperture.isEmpty());
    EXPECT_EQ(MaschereCaricate().size(), prima);
    EXPECT_TRUE(Riquadri().isEmpty()) << Riquadri().join('\n').toStdString();

    // A loaded window is brought back, not loaded again.
    EXPECT_EQ(host.Comando("ritornoa", QString("FRMEVASPRE")), Variant(QString()));
    EXPECT_EQ(aperture, QStringList{"FRMEVASPRE"});
    EXPECT_EQ(MaschereCaricate().size(), prima);
}

TEST_F(Comandi, AttivaEPassaaNonRicaricanoLaForm) {
    Avvia();
    QWidget* prima = parametri;
    host.lancio.osParam = "/F:frmEvasPre /RO:/RO";
    host.lancio.osChiLancia = "ALTRO";
    host.lancio.osKeySecLancia = "7";
    host.lancio.osParamLancia = "/X:1";
    parametri->hide();
    EXPECT_EQ(host.Comando("attiva", {}, "MENU1", "9"), Variant(QString()));
    EXPECT_EQ(parametri.data(), prima);
    EXPECT_EQ(MaschereCaricate().size(), 2);
    EXPECT_TRUE(parametri->isVisible());
    EXPECT_TRUE(host.chiamate.contains("Attiva|9"));
    // The launcher's key is not empty: the launch data is handed over again.
    EXPECT_EQ(parametri->property("osKeyLancia").toString(), "ALTRO");
    EXPECT_EQ(parametri->property("osKeySec").toString(), "9");
    EXPECT_EQ(parametri->property("osParam").toString(), "/F:frmEvasPre /RO:/RO");

    EXPECT_EQ(host.Comando("passaa", QString("frmAltra")), Variant(QString()));
    EXPECT_TRUE(Riquadri().contains("MSGBOX|OK|La form richiesta e' inesistente"));
    EXPECT_EQ(CodiceUscita(), 1);
}

// Every command that brings the loaded parameter form forward shows it again as it was before
// it was hidden or minimised (a maximised form maximised again, whatever the host's window
// state) and gives it the focus; with a box open the form comes back and the box keeps the
// focus. Offscreen a minimised window stays the active one: one case makes another active.
TEST_F(Comandi, LaFormNascostaORidottaTornaComEraConIlFuoco) {
    Avvia();
    host.lancio.osParam = "/H:guida.chm /F:frmEvasPre";
    host.lancio.osTipoForm = "0";  // the host's state must not undo a maximised form
    QWidget* const prima = parametri;
    QWidget altra;
    altra.setObjectName("frmAltra");
    struct Caso {
        const char* nome;
        std::function<void(QWidget*)> prepara;
        bool altraAttiva;
        bool conBox;
        bool massimizzata;
    };
    const Caso casi[] = {
        {"nascosta, un'altra attiva", [](QWidget* f) { f->hide(); }, true, false, false},
        {"ridotta", [](QWidget* f) { f->showMinimized(); }, false, false, false},
        {"ridotta, un'altra attiva", [](QWidget* f) { f->showMinimized(); }, true, false, false},
        {"ingrandita poi ridotta",
         [](QWidget* f) {
             f->showMaximized();
             f->showMinimized();
         },
         true, false, true},
        {"ridotta con un box aperto", [](QWidget* f) { f->showMinimized(); }, false, true, false},
    };
    const std::pair<QString, Variant> comandi[] = {
        {"attiva", Variant()},
        {"passaa", QString("frmEvasPre")},
        {"ritornoa", QString("frmEvasPre")},
    };
    for (const Caso& c : casi) {
        for (const auto& [comando, param] : comandi) {
            const std::string quale = std::string(c.nome) + " / " + comando.toStdString();
            parametri->showNormal();
            parametri->activateWindow();
            ASSERT_TRUE(Attendi([this] { return HaIlFuoco(parametri); })) << quale;
            c.prepara(parametri);
            if (c.altraAttiva) {
                altra.show();
                altra.activateWindow();
                ASSERT_TRUE(Attendi([&altra] { return HaIlFuoco(&altra); })) << quale;
            }
            QDialog box;
            QWidget* atteso = parametri;
            auto manda = [&] {
                // The box is the active window before the command comes.
                EXPECT_TRUE(Attendi([&] { return !c.conBox || HaIlFuoco(&box); })) << quale;
                EXPECT_EQ(host.Comando(comando, param), Variant(QString())) << quale;
                EXPECT_TRUE(Attendi([&] { return HaIlFuoco(atteso); })) << quale;
                EXPECT_EQ(parametri.data(), prima) << quale;
                EXPECT_TRUE(parametri->isVisible()) << quale;
                EXPECT_FALSE(parametri->isMinimized()) << quale;
                EXPECT_EQ(parametri->isMaximized(), c.massimizzata) << quale;
                box.reject();
            };
            if (c.conBox) {
                atteso = &box;
                QTimer::singleShot(0, &box, manda);
                box.exec();
            } else {
                manda();
            }
            altra.hide();
        }
    }
    EXPECT_EQ(MaschereCaricate().size(), 2);
    EXPECT_TRUE(Riquadri().isEmpty()) << Riquadri().join('\n').toStdString();
}

TEST_F(Comandi, PrepPassaaPassaLaFormAlMenu) {
    Avvia();
    EXPECT_EQ(host.Comando("preppassaa"), Variant(QString()));
    EXPECT_TRUE(
        host.chiamate.contains("InviaPassaA|Evasione Preventivi - Ditta Prova|frmEvasPre|3"));
    // A failing hand-over is ignored.
    host.errori.insert("InviaPassaA", 5);
    EXPECT_EQ(host.Comando("preppassaa"), Variant(QString()));
    EXPECT_TRUE(Riquadri().isEmpty()) << Riquadri().join('\n').toStdString();
}

TEST_F(Comandi, LaFormChiusaDallUtenteTornaAChiLHaLanciata) {
    host.lancio.osChiLancia = "ALTRO";
    host.lancio.osKeySecLancia = "2";
    host.lancio.osParamLancia = "/X:1";
    Avvia();
    ScaricaForm(parametri);
    EXPECT_TRUE(host.chiamate.contains("LanciaProgramma|ALTRO|2|/X:1"));
    EXPECT_TRUE(host.chiamate.contains("RilasciaChiaveSec|3"));
    EXPECT_FALSE(host.chiamate.contains("PortaInPrimoPiano|Tutti"));
    ASSERT_TRUE(Attendi([this] { return fineProcesso > 0; }));
    EXPECT_TRUE(MaschereCaricate().isEmpty());
    EXPECT_EQ(CodiceUscita(), 0);
}

TEST_F(Comandi, SenzaLanciatoreTornaAlMenu) {
    Avvia();
    host.errori.insert("PortaInPrimoPiano", 5);
    // The user closes the window itself.
    parametri->close();
    EXPECT_TRUE(host.chiamate.contains("PortaInPrimoPiano|Tutti"));
    EXPECT_FALSE(host.chiamate.join('\n').contains("LanciaProgramma"));
    EXPECT_EQ(Riquadri(), QStringList{"MSGBOX|OK|Il menu non è più disponibile"});
    ASSERT_TRUE(Attendi([this] { return fineProcesso > 0; }));
}

TEST_F(Comandi, LaChiusuraRinviataRiprovaFinoAQuandoPuo) {
    Avvia();
    // A window in use puts the close off; it is tried again until it can happen. (The
    // parameter form's own close would wait for its own handler: it is not the one in use.)
    auto* inUso = new QWidget;
    inUso->setObjectName("frmLavoro");
    inUso->setProperty("obInUso", true);
    CaricaForm(inUso);
    ScaricaForm(parametri);
    // Tried again and put off each time while the window is in use.
    QObject guardia;
    int tentativi = 0;
    QObject::connect(gFrmPrincipale->timChiudi, &QTimer::timeout, &guardia,
                     [&tentativi] { ++tentativi; });
    Attendi([&] { return tentativi >= 3 || fineProcesso > 0; }, 10000);
    EXPECT_EQ(fineProcesso, 0);
    ASSERT_GE(tentativi, 3);
    EXPECT_TRUE(gFrmPrincipale->timChiudi->isActive());
    EXPECT_EQ(gFrmPrincipale->timChiudi->interval(), 100);
    inUso->setProperty("obInUso", false);
    ASSERT_TRUE(Attendi([this] { return fineProcesso > 0; }));
    EXPECT_TRUE(MaschereCaricate().isEmpty());
}

TEST_F(Comandi, LaChiusuraRinviataAttendeLaFinestraModale) {
    Avvia();
    QDialog modale;
    // What each attempt of the deferred close left while the modal window was open: the
    // windows still loaded and the ends of the process. The window closes after the second.
    QList<std::pair<qsizetype, int>> tentativi;
    QObject::connect(gFrmPrincipale->timChiudi, &QTimer::timeout, &modale, [&] {
        if (!modale.isVisible()) {
            return;
        }
        tentativi.append({MaschereCaricate().size(), fineProcesso});
        if (tentativi.size() == 2 || fineProcesso > 0) {
            modale.accept();
        }
    });
    QTimer::singleShot(0, [&] { ScaricaForm(parametri); });
    QTimer::singleShot(10000, &modale, &QDialog::reject);  // bounds the test if none comes
    modale.exec();
    // The main window stayed and the process went on while the modal window was open.
    EXPECT_EQ(tentativi, (QList<std::pair<qsizetype, int>>{{1, 0}, {1, 0}}));
    ASSERT_TRUE(Attendi([this] { return fineProcesso > 0; }));
}

}  // namespace
