// The process set-up main() does before start-up.
#include "app/ModuloPrincipale.h"
#include "common/GlobaleProva.h"
#include "frame/Riquadri.h"
#include "frame/StatoFrame.h"

#include <gtest/gtest.h>
#include <QApplication>

namespace {

// The application's name and quit flag, put back when the test ends.
class ProcessoProva : public ::testing::Test {
protected:
    void TearDown() override {
        QCoreApplication::setApplicationName(m_nome);
        QApplication::setQuitOnLastWindowClosed(m_esceAllUltima);
    }
    GlobaleProva<QString> m_titolo{gsTitoloPrg, QString()};
    QString m_nome = QCoreApplication::applicationName();
    bool m_esceAllUltima = QApplication::quitOnLastWindowClosed();
};

}  // namespace

TEST_F(ProcessoProva, TitleForBoxesAndNoDisplayNameForCaptions) {
    ImpostaProcesso();
    // While no display name is set Qt reports the application's name in its place; a display
    // name, once set, is what the window system appends to every caption that does not end
    // with it ("Evasione Preventivi -  — Evasione Preventivi").
    QCoreApplication::setApplicationName(QStringLiteral("evaspre-prova-processo"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "evaspre-prova-processo");
    EXPECT_EQ(TitoloProgramma(), "Evasione Preventivi");
    // The hidden main window, not the last visible one, keeps the process alive.
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
}
