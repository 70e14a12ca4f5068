#pragma once
// The program's frame as start-up leaves it, for tests: the hooks of the program's main module
// (with the end of the process recorded), a fake menu host that every new link reaches, the
// headless boxes recorded, and a company database with its INI files. Everything is put back
// at the end: every window unloaded, the links released, the frame's state and the program's
// context as they were.

#include "app/ModuloPrincipale.h"
#include "common/DbProva.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "common/RiquadriFinti.h"
#include "company/AiutoUtilPrg.h"
#include "company/ContestoAzienda.h"
#include "frame/Agganci.h"
#include "frame/AttivaForm.h"
#include "frame/AvvioProgramma.h"
#include "frame/Chiusura.h"
#include "frame/Collegamenti.h"
#include "frame/GestComandoMenu.h"
#include "frame/ImpostazioniVideo.h"
#include "frame/Maschere.h"
#include "frame/MenuComandiClie.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "frame/frmPrincipale.h"
#include "run/frmEvasPre.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <functional>

// The fake host, with the parameter of a command that is an array recorded as "[a;b]".
class HostProva : public MenuClientFinto {
public:
    // The host sends "fine" (or another command) while it answers the fineVolta-th call of
    // the parameter of this name ("Utente": of Utente()); its reply. A test may look at the
    // program right before and right after it.
    QString fineDurante;
    int fineVolta = 1;
    QString comandoDurante = QStringLiteral("fine");
    Variant parametroDurante;
    Variant rispostaFine;
    std::function<void()> primaDiFine, dopoFine;
    // Each answer lets pending events run first, as the program's wait on the real host does
    // (its timers fire there).
    bool serviEventi = false;

    Variant LeggiParametro(const QString& nome) override {
        Servi(nome);
        return MenuClientFinto::LeggiParametro(nome);
    }
    QString Utente() override {
        Servi(QStringLiteral("Utente"));
        return MenuClientFinto::Utente();
    }

    Variant InviaComando(const QString& comando, const QString& dest,
                         const std::optional<Variant>& param) override {
        if (!param || !param->isArray()) {
            return MenuClientFinto::InviaComando(comando, dest, param);
        }
        QStringList elementi;
        for (const Variant& v : param->array()) {
            elementi << v.testo();
        }
        chiamate << QStringList{"InviaComando", comando, dest, "[" + elementi.join(';') + "]"}.join(
            '|');
        for (auto it = risposte.cbegin(); it != risposte.cend(); ++it) {
            if (it.key().compare(comando, Qt::CaseInsensitive) == 0) {
                return it.value();
            }
        }
        return QString();
    }

private:
    void Servi(const QString& chiamata) {
        if (serviEventi) {
            QCoreApplication::processEvents();
        }
        if (fineDurante.isEmpty() || chiamata != fineDurante || --fineVolta > 0) {
            return;
        }
        fineDurante.clear();
        fineVolta = 1;
        if (primaDiFine) {
            primaDiFine();
        }
        rispostaFine = Comando(comandoDurante, parametroDurante);
        if (dopoFine) {
            dopoFine();
        }
    }
};

class ProgrammaProva : public ::testing::Test {
protected:
    // With `demo`, the company database holds the schema's demo rows.
    explicit ProgrammaProva(bool demo = false) : db(DbProva::Opzioni{{}, demo, false}) {}

    void SetUp() override {
        m_carattere = QApplication::font();
        ImpostaProcesso();
        m_creatore = scMenuComandiClie::ImpostaCreatore([this]() -> std::shared_ptr<MenuClient> {
            if (hostAssente) {
                SollevaErrore(ErrHostNonAttivo, "MenuClient");
            }
            return std::shared_ptr<MenuClient>(&host, [](MenuClient*) {});
        });
        AgganciProgramma a;
        a.EseguiComandoMenu = GestComandoMenu;
        a.ApriFormRichiesta = [this](const QString& nome, bool conStato, const QString& keySec,
                                     const QString& keyLancia, const QString& keySecLancia,
                                     const QString& paramLancia) {
            aperture << nome;
            const QString n = nome.trimmed();
            if (!n.isEmpty() && n.compare("frmEvasPre", Qt::CaseInsensitive) == 0) {
                AttivaForm(
                    parametri, [] { return new frmEvasPre(AziendaPrg()); }, n, conStato, keySec,
                    keyLancia, keySecLancia, paramLancia);
                return;
            }
            MessaggioEChiudi("La form richiesta e' inesistente", std::nullopt, true);
        };
        a.ChiudiTuttoPrg = ChiudiTutto;
        a.ChiudiProgrammaPrg = [](bool& subito) { ChiudiProgramma(subito); };
        a.FineCollegamenti = ChiudiCollegamenti;
        a.TerminaProgramma = TerminaApplicazione;
        a.RitornaAlMenu = AttivaMenu;
        a.FineProcesso = [this] { ++fineProcesso; };
        AgganciAzienda(a);
        m_agganci = InstallaAgganci(std::move(a));

        ScriviFile(db.Cartella() + "/main.ini",
                   "[Parametri Generali]\nNumIni=0\nOrdIniDBase=" + db.Cartella() + "/db.ini\n");
        ScriviFile(db.Cartella() + "/db.ini", "[Risoluzione Video]\nGenerale=-1\n");
        host.fileIni = db.Cartella() + "/main.ini";
        host.parametri.insert("NomeDBAzie", db.Nome());
        host.parametri.insert("Mag.NumDecQta", QString("2"));
        host.parametri.insert("DescAzie", QString("Ditta Prova"));
        host.risposte.insert("PrepProcCorr", QString("proc 1"));
        host.lancio.osParam = "/H:guida.chm";
    }

    void TearDown() override {
        for (QWidget* f : MaschereCaricate()) {
            delete f;
        }
        if (QWidget* modale = QApplication::activeModalWidget()) {
            modale->close();
        }
        ImpostaCodiceUscita(0);
        InstallaAgganci(std::move(m_agganci));
        scMenuComandiClie::ImpostaCreatore(std::move(m_creatore));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The start-up's font and its window filter stay with the start-up being tested.
        delete qApp->findChild<QObject*>(QStringLiteral("AdattaEtichetteFinestre"));
        QApplication::setFont(m_carattere);
    }

    // Start-up with the given command line.
    void Avvia(const QString& riga = "/M:MENU1 /P:EVAPRE 3 /F:frmEvasPre") {
        InizializzaProgramma(kCodiceProgramma, riga);
    }

    // The event loop runs until the condition holds (at most `ms` milliseconds).
    template <typename Condizione>
    bool Attendi(Condizione condizione, int ms = 2000) {
        QElapsedTimer t;
        t.start();
        while (!condizione() && t.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return condizione();
    }

    // The headless lines of the message boxes only.
    QStringList Riquadri() const {
        QStringList r;
        for (const QString& riga : riquadri.righe) {
            if (riga.startsWith("MSGBOX|") || riga.startsWith("INPUTBOX|")) {
                r << riga;
            }
        }
        return r;
    }

    static void ScriviFile(const QString& percorso, const QString& testo) {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo.toUtf8());
    }

    DbProva db;
    HostProva host;
    bool hostAssente = false;
    RiquadriRegistrati riquadri;
    QStringList aperture;  // names asked of ApriFormRichiesta
    int fineProcesso = 0;  // times the last window went
    QPointer<QWidget> parametri;

private:
    scMenuComandiClie::Creatore m_creatore;
    QFont m_carattere;
    AgganciProgramma m_agganci;
    // What start-up sets in the frame and in the program's own context, empty for the test and
    // put back as it was when it ends: the host link goes first, then the program's context
    // (unlinked before the connection it was linked to), the connection, and the lookup
    // component last, as the program's close releases them.
    GlobaleProva<QString> m_titolo{gsTitoloPrg};  // the process set-up gives it
    GlobaleProva<QString> m_statoFinestra{gsStatoFinestra, QString()};
    GlobaleProva<QString> m_keyPrgPrim{gsKeyPrgPrim, QString()};
    GlobaleProva<QString> m_keyPrgSec{gsKeyPrgSec, QString()};
    GlobaleProva<QString> m_rispFine{gsRispFine, QString()};
    GlobaleProva<bool> m_inChiusura{gbInChiusura, false};
    GlobaleProva<std::unique_ptr<scTeskUtilPrg>> m_utilPrg{gUtilPrg, nullptr};
    GlobaleProva<TeskAiuto*> m_aiuto{gAiuto, nullptr};
    GlobaleProva<FinestraAiuto*> m_frmAiuto{gFrmAiuto, nullptr};
    GlobaleProva<std::unique_ptr<OggettoComune>> m_oggettoComune{gOggettoComune, nullptr};
    GlobaleProva<std::unique_ptr<GestConnessione>> m_dbDao{gDbDao, nullptr};
    GlobaleProva<QString> m_nomeDb{gsNomeDb, QString()};
    GlobaleProva<std::unique_ptr<GestConnessione>> m_conn{gConn, nullptr};
    GlobaleProva<ContestoAzienda> m_azienda{AziendaProgramma(), ContestoAzienda()};
    GlobaleProva<MenuClient*> m_menuClient{gMenuClient, nullptr};
    GlobaleProva<std::unique_ptr<scMenuComandiClie>> m_scMenu{gScMenu, nullptr};
};
