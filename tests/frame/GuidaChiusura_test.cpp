// The help viewers end with the program, on every road out of it: the host's "fine", the user
// closing the last window, a "fine" that comes during start-up.
#include "ProgrammaProva.h"

#include "common/ChmProva.h"
#include "common/PiattaformaFinta.h"
#include "frame/modHTMLHelp.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class GuidaChiusura : public ProgrammaProva {
protected:
    void SetUp() override {
        ProgrammaProva::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        guida = m_dir.filePath("guida.chm");
        ASSERT_TRUE(ScriviFileChm(guida, GuidaProva({{"/inizio.htm", "", "<h1>Inizio</h1>"}})));
        host.lancio.osParam = "/H:" + guida;
    }

    // The program runs; once its form is on screen F1 is pressed there, and once the viewer
    // runs `chiudi` ends the program. The program's exit status.
    int EseguiConGuida(const std::function<void(QWidget*)>& chiudi) {
        QTimer passo;
        QElapsedTimer tempo;
        tempo.start();
        bool premuto = false;
        QObject::connect(&passo, &QTimer::timeout, [&] {
            const int indice = IndiceForm("frmEvasPre");
            QWidget* form = indice >= 0 ? MaschereCaricate().value(indice) : nullptr;
            if (!form || !form->isVisible()) {
                return;
            }
            if (!premuto) {
                premuto = true;
                QWidget* campo = form->focusWidget() ? form->focusWidget() : form;
                QTest::keyClick(campo, Qt::Key_F1);
            } else if (!visore.Vivi().isEmpty() || tempo.elapsed() > 10000) {
                passo.stop();
                vivoPrima = !visore.Vivi().isEmpty();
                chiudi(form);
            }
        });
        passo.start(10);
        return EseguiProgramma("/M:MENU1 /P:EVAPRE 3 /F:frmEvasPre");
    }

    VisoreProva visore;
    Installato<HtmlHelp, HtmlHelpChm> help{ImpostaHtmlHelp,
                                           std::make_unique<HtmlHelpChm>(visore.programma)};
    QString guida;
    bool vivoPrima = false;

private:
    QTemporaryDir m_dir;
};

TEST_F(GuidaChiusura, IlVisoreFinisceConIlProgramma) {
    struct Caso {
        const char* strada;
        std::function<void(QWidget*)> chiudi;
    };
    const Caso casi[] = {
        {"fine", [this](QWidget*) { host.Comando("fine"); }},
        {"la form chiusa", [](QWidget* form) { form->close(); }},
    };
    for (const Caso& c : casi) {
        vivoPrima = false;
        EXPECT_EQ(EseguiConGuida(c.chiudi), 0) << c.strada;
        EXPECT_TRUE(vivoPrima) << c.strada;
        EXPECT_TRUE(MaschereCaricate().isEmpty()) << c.strada;
        // At once: the program does not leave it to its last moments.
        EXPECT_TRUE(visore.Vivi().isEmpty()) << c.strada;
    }
}

TEST_F(GuidaChiusura, IlVisoreFinisceAncheSeIlProgrammaChiudeDuranteLAvvio) {
    HelpArgomento(nullptr, guida);
    QCoreApplication::processEvents();
    ASSERT_EQ(visore.Vivi(1).size(), 1);
    host.fineDurante = "VersMenu";
    EXPECT_EQ(EseguiProgramma("/M:MENU1 /P:EVAPRE 3 /F:frmEvasPre"), 0);
    EXPECT_EQ(host.rispostaFine, Variant(QString()));
    EXPECT_TRUE(MaschereCaricate().isEmpty());
    EXPECT_TRUE(visore.Vivi().isEmpty());
}

}  // namespace
