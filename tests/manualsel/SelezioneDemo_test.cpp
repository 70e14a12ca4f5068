// A manual run on the demo company from the parameter form's "&Ok", through the selection
// form, with the program's own header phase, rows and closing.
#include "common/GlobaleProva.h"
#include "common/ProvaDemo.h"
#include "frame/Maschere.h"
#include "guidachm/GuidaDemo.h"
#include "manualsel/ModelloGriglia.h"
#include "manualsel/frmPreEvaManu.h"
#include "run/AvvioEvasione.h"
#include "run/frmEvasPre.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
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

// The sweaters of quote 3 come in sizes, and the demo company manages them: the body grid
// shows the two level columns and, one row each, the quote's sizes 6 L and 4 M; the levels
// button shows, as the demo's help page names it, and hides them behind the row's summary
// (the row's 10). Everything delivered: the invoice's row of 10 sweaters carries both sizes.
TEST_F(SelezioneDemo, LeTaglieDelleMaglie) {
    f->txt(kCampoNumRifDa)->setText(QStringLiteral("3"));
    f->txt(kCampoNumRifA)->setText(QStringLiteral("3"));
    f->comOk->click();
    frmPreEvaManu* s = Selezione();
    ASSERT_NE(s, nullptr);
    ModelloGriglia& testa = s->DatLi(0);
    ASSERT_EQ(testa.rowCount(), 1);
    ASSERT_TRUE(testa.setData(testa.index(0, s->PosColTesta()[5]), "S"));
    ASSERT_TRUE(testa.setData(testa.index(0, s->PosColTesta()[4]), "S"));

    ModelloGriglia& corpo = s->DatLi(1);
    for (const char16_t* campo : {u"Livello1", u"Livello2"}) {
        const int c = corpo.Colonna(campo);
        ASSERT_GE(c, 0);
        EXPECT_FALSE(s->dbgLista[1]->isColumnHidden(c));
    }
    const auto righe = [&corpo] {
        QStringList r;
        for (int i = 0; i < corpo.rowCount(); ++i) {
            r << corpo.Testo(i, u"Articolo") + u'|' + corpo.Testo(i, u"Livello1") + u'|' +
                     corpo.Testo(i, u"Livello2") + u'|' + corpo.Testo(i, u"QtaDaEva");
        }
        return r;
    };
    EXPECT_EQ(righe(), (QStringList{"MAGLIA01|L|BLU|6", "MAGLIA01|M|BLU|4"}));
    EXPECT_TRUE(s->comLivelli->isVisibleTo(s));
    EXPECT_EQ(s->comLivelli->text(), "&Nascondi Livelli");
    const QByteArray pagina = GuidaDemo().pagine.value(1).testo;
    EXPECT_TRUE(pagina.contains(PulsanteInGuida(s->comLivelli->text()))) << pagina.toStdString();
    s->comLivelli->click();
    EXPECT_EQ(righe(), (QStringList{"MAGLIA01|*liv| |10"}));

    box->boxes.clear();
    s->ComProsegui->click();
    EXPECT_EQ(box->Testi(), QStringList{"Elaborazione terminata"});
    EXPECT_EQ(db.Righe("select * from FatDett", {"Articolo", "Qta"}), QStringList{"MAGLIA01|10"});
    EXPECT_EQ(db.Righe("select * from FatLiv order by Livello1", {"Livello1", "Livello2", "Qta"}),
              (QStringList{"L|BLU|6", "M|BLU|4"}));
    EXPECT_EQ(db.Conta("PreVenTest", "NumRif = 3 and Stato = 'E'"), 1);
}

}  // namespace
