// A manual run on the demo company from the parameter form's "&Ok", through the selection
// form, with the program's own header phase, rows and closing.
#include "common/GlobaleProva.h"
#include "common/ProvaDemo.h"
#include "frame/Maschere.h"
#include "manualsel/ModelloGriglia.h"
#include "manualsel/frmPreEvaManu.h"
#include "run/AvvioEvasione.h"
#include "run/frmEvasPre.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

namespace {

class SelezioneDemo : public ProvaFormDemo {
protected:
    SelezioneDemo() {
        f->Avvio().creaMotore = [this] {
            auto e = std::make_shared<scEvaPrev>(ctx.az);
            e->ImpostaServizi(ServiziDemo(finti));
            return e;
        };
    }
    ~SelezioneDemo() override {
        if (frmPreEvaManu* s = Selezione()) {
            ScaricaForm(s);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The selection form loaded, null when none is.
    static frmPreEvaManu* Selezione() {
        for (QWidget* w : MaschereCaricate()) {
            if (auto* s = qobject_cast<frmPreEvaManu*>(w)) {
                return s;
            }
        }
        return nullptr;
    }
    static int Riga(ModelloGriglia& m, const char* campo, const QString& valore) {
        for (int r = 0; r < m.rowCount(); ++r) {
            if (m.Testo(r, QString::fromLatin1(campo)) == valore) {
                return r;
            }
        }
        return -1;
    }
};

// Rossi's quotes 1 and 2 come first: 5 of the 12 chairs of quote 1 and its transport are
// taken into one invoice; the dollar quote 3 follows, and cancelling leaves it as it was.
TEST_F(SelezioneDemo, UnaQuantitaScelta) {
    ASSERT_TRUE(f->OptTipoEva[1]->isChecked());
    f->comOk->click();
    frmPreEvaManu* s = Selezione();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    ModelloGriglia& testa = s->DatLi(0);
    ASSERT_EQ(testa.rowCount(), 2);
    const int tutto = s->PosColTesta()[5];
    const int selez = s->PosColTesta()[4];
    ASSERT_TRUE(testa.setData(testa.index(0, tutto), "N"));
    ASSERT_TRUE(testa.setData(testa.index(0, selez), "S"));
    ModelloGriglia& corpo = s->DatLi(1);
    ASSERT_EQ(corpo.rowCount(), 1);
    ASSERT_TRUE(corpo.setData(corpo.index(0, corpo.Colonna(u"QtaDaEva")), "5"));
    ModelloGriglia& spese = s->DatLi(2);
    const int tra = Riga(spese, "Spesa", "TRA");
    ASSERT_GE(tra, 0);
    spese.ScriviRiga(tra, {{spese.Colonna(u"PreVenEvaSpese.Selez"), "S"}});
    box->boxes.clear();
    s->ComProsegui->click();

    EXPECT_EQ(box->Testi(), QStringList{"Elaborazione terminata"});
    EXPECT_EQ(db.Conta("FatTest"), 1);
    EXPECT_EQ(db.Conta("FatDett", "Articolo = 'SEDIA01' and Qta = 5"), 1);
    EXPECT_EQ(db.Conta("FatDett", "Articolo = 'SEDIA01'"), 1);
    EXPECT_EQ(db.Conta("FatSpese"), 1);
    EXPECT_DOUBLE_EQ(db.Valore("select Importo from FatSpese where Spesa = 'TRA'").numero(), 25);
    // The next group: the dollar quote, with its rate proposed.
    ASSERT_EQ(Selezione(), s);
    ASSERT_EQ(s->DatLi(0).rowCount(), 1);
    EXPECT_EQ(s->DatLi(0).Testo(0, u"NumRif"), "3");
    s->ComAnnulla->click();
    EXPECT_EQ(Selezione(), nullptr);
    EXPECT_EQ(db.Conta("LockGest"), 0);
    EXPECT_EQ(db.Conta("PreVenEvaTest"), 0);
    EXPECT_EQ(db.Conta("PreVenEvaDett"), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
