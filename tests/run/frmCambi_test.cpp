// The rate form: the proposals in the grid, the edits, "&Chiudi" with its checks and the
// write-back into the engine's collection, the close box, the layout.
#include "run/frmCambi.h"

#include "common/RiquadriFinti.h"
#include "common/RisoluzioneProva.h"
#include "company/MascheraProva.h"
#include "run/ModelloCambi.h"
#include "suite/values/Dravek.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class FormCambi : public ::testing::Test {
protected:
    MascheraProva maschera;
    RiquadriRegistrati riquadri;
    std::shared_ptr<Dravek> cambi = std::make_shared<Dravek>();
    FrmInpCambi f;

    // Dollars with the rate known on 02/01/2026, Swiss francs without a known rate.
    FormCambi() {
        cambi->Aggiungi(QStringLiteral("USD"), true, QStringLiteral("Dollaro USA"));
        cambi->Funzione22(QStringLiteral("USD"), true, 1.0856);
        cambi->Funzione26(QStringLiteral("USD"), true, Data::daGma(2026, 1, 2));
        cambi->Aggiungi(QStringLiteral("CHF"), true, QStringLiteral("Franco svizzero"));
        cambi->Funzione22(QStringLiteral("CHF"), true, 0);
        f.ogCambi = cambi;
        f.Form_Load();
    }

    QStringList Righe() {
        QStringList r;
        ModelloCambi& m = f.Modello();
        for (int i = 0; i < m.rowCount(); ++i) {
            QStringList c;
            for (int j = 0; j < m.columnCount(); ++j) {
                c << m.index(i, j).data().toString();
            }
            r << c.join(u'|');
        }
        return r;
    }
    QModelIndex Cambio(int riga) { return f.Modello().index(riga, ModelloCambi::ColCambio); }
    double Numero(const char* moneta) {
        double n = 0;
        cambi->Funzione21(QString::fromLatin1(moneta), true, n);
        return n;
    }
    QStringList Messaggi() const { return riquadri.righe.filter(u"MSGBOX"); }
};

TEST_F(FormCambi, MostraLeProposteEFaCambiareSoloIlCambio) {
    EXPECT_TRUE(f.windowTitle().startsWith(u"Cambi"));
    EXPECT_EQ(Righe(),
              (QStringList{"USD|Dollaro USA|02/01/2026|1,0856", "CHF|Franco svizzero||0"}));
    QStringList titoli;
    for (int j = 0; j < 4; ++j) {
        titoli << f.Modello().headerData(j, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titoli, (QStringList{"Cod. Moneta", "Moneta", "Data", "Cambio"}));
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(f.Modello().flags(f.Modello().index(0, j)).testFlag(Qt::ItemIsEditable), j == 3)
            << j;
    }
    EXPECT_FALSE(f.CheAggTutti->isVisibleTo(&f));
}

// "&Chiudi" writes every rate or none: a rate that is 0, empty or no number blocks it with
// the message, one below zero is refused; the collection keeps its rates meanwhile.
TEST_F(FormCambi, ChiudiControllaTuttiICambi) {
    struct Caso {
        const char* chf;
        const char* messaggio;  // "" passes
        double atteso;
    } casi[] = {
        {nullptr, "Si prega di inserire tutti i cambi", 0},
        {"", "Si prega di inserire tutti i cambi", 0},
        {"0,0000", "Si prega di inserire tutti i cambi", 0},
        {"abc", "Si prega di inserire tutti i cambi", 0},
        {"-0,95", "Il cambio di CHF deve essere maggiore di zero", 0},
        {"0,9512", "", 0.9512},
        {"1.234,5", "", 1234.5},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.chf ? c.chf : "(proposta)");
        auto voci = std::make_shared<Dravek>(*cambi);
        FrmInpCambi form;
        form.ogCambi = voci;
        form.Form_Load();
        ModelloCambi& m = form.Modello();
        // The dollar rate is changed first: nothing is written unless everything passes.
        ASSERT_TRUE(m.setData(m.index(0, 3), QStringLiteral("1,1")));
        if (c.chf) {
            ASSERT_TRUE(m.setData(m.index(1, 3), QString::fromLatin1(c.chf)));
        }
        riquadri.righe.clear();
        form.ComChiudi->click();
        double usd = 0, chf = 0;
        voci->Funzione21(QStringLiteral("USD"), true, usd);
        voci->Funzione21(QStringLiteral("CHF"), true, chf);
        if (*c.messaggio) {
            EXPECT_EQ(Messaggi(), QStringList{"MSGBOX|&Ok|" + QString::fromUtf8(c.messaggio)});
            EXPECT_FALSE(form.Confermato());
            EXPECT_DOUBLE_EQ(usd, 1.0856);
            EXPECT_DOUBLE_EQ(chf, 0);
        } else {
            EXPECT_EQ(Messaggi(), QStringList{});
            EXPECT_TRUE(form.Confermato());
            EXPECT_DOUBLE_EQ(usd, 1.1);
            EXPECT_DOUBLE_EQ(chf, c.atteso);
            // The dates are shown, never written back.
            EXPECT_EQ(voci->Voci()[0].Data().data(), Data::daGma(2026, 1, 2));
            EXPECT_TRUE(voci->Voci()[1].Data().isVuotoONull());
        }
    }
}

// A rate typed into the cell and confirmed at once, without leaving the cell, is taken.
TEST_F(FormCambi, UnCambioScrittoNellaCellaApertaVale) {
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Moving onto the rate opens its editor (every trigger edits).
    f.dbgCambi->setCurrentIndex(Cambio(1));
    auto* editor = qobject_cast<QLineEdit*>(f.dbgCambi->indexWidget(Cambio(1)));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("0,95"));
    // Nothing has reached the grid's rows yet.
    ASSERT_EQ(f.Modello().LeggiCella(QStringLiteral("chf"), 3).numero(), 0);
    f.ComChiudi->click();
    EXPECT_EQ(Messaggi(), QStringList{});
    EXPECT_TRUE(f.Confermato());
    EXPECT_FALSE(f.isVisible());
    EXPECT_DOUBLE_EQ(Numero("CHF"), 0.95);
    EXPECT_DOUBLE_EQ(Numero("USD"), 1.0856);
}

// The close box (and Esc) writes nothing and cancels.
TEST_F(FormCambi, LaChiusuraDallaFinestraAnnulla) {
    ASSERT_TRUE(f.Modello().setData(Cambio(1), QStringLiteral("0,95")));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Confermato());
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_DOUBLE_EQ(Numero("CHF"), 0);
    EXPECT_EQ(Messaggi(), QStringList{});
}

// Enter in the rate being edited stores it and leaves the focus in the grid, not on
// "&Chiudi".
TEST_F(FormCambi, InvioNelCambioInModificaRestaNellaGriglia) {
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.dbgCambi->setFocus();
    f.dbgCambi->setCurrentIndex(Cambio(1));
    auto* editor = qobject_cast<QLineEdit*>(f.dbgCambi->indexWidget(Cambio(1)));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    editor->setText(QStringLiteral("0,95"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QWidget* fuoco = QApplication::focusWidget();
    EXPECT_TRUE(fuoco == f.dbgCambi || f.dbgCambi->isAncestorOf(fuoco))
        << (fuoco ? fuoco->objectName().toStdString() : "nessuno");
    EXPECT_EQ(f.Modello().LeggiCella(QStringLiteral("CHF"), 3).numero(), 0.95);
    EXPECT_FALSE(f.Confermato());
}

TEST_F(FormCambi, InUnaFinestraPiccolaGrigliaEBottoneRestanoInVista) {
    f.resize(40, 10);
    QResizeEvent evento(f.size(), QSize(563, 310));
    QApplication::sendEvent(&f, &evento);
    EXPECT_EQ(f.dbgCambi->height(), 120 / 15);
    EXPECT_GE(f.ComChiudi->y(), 1);
    // Centred but never left of the hidden check box's right edge.
    EXPECT_EQ(f.ComChiudi->x(), f.CheAggTutti->x() + f.CheAggTutti->width());

    f.resize(900, 400);
    QResizeEvent grande(f.size(), QSize(40, 10));
    QApplication::sendEvent(&f, &grande);
    EXPECT_EQ(f.dbgCambi->geometry(), QRect(0, 0, 900, 400 - 50 - 8));
    EXPECT_EQ(f.ComChiudi->y(), 400 - 50);
    EXPECT_EQ(f.ComChiudi->x(), (900 - f.ComChiudi->width()) / 2);
}

// The rate form opened with the launcher's secondary key on a screen and an INI of the
// test's own.
class FormCambiRisoluzione : public ::testing::Test {
protected:
    MascheraProva maschera;
    RiquadriRegistrati riquadri;
    RisoluzioneProva ris;
    GlobaleProva<QString> keyPrg{gsKeyPrg, QStringLiteral("EvaPre")};
};

// The form takes its own key's factor (program key "-" secondary key), or the base one
// without a key of its own. Its column widths stay the text widths measured in its font as
// designed: they do not follow the factor.
TEST_F(FormCambiRisoluzione, IlFattoreDallaChiaveDellaForm) {
    struct Caso {
        QString ini;
        double fattore;
    };
    const Caso casi[] = {
        {"Generale=-2\nPersBase=1\nEvaPre-EvPr=1.5", 1.5},
        {"Generale=-2\nPersBase=1.25\nEvaPre-Altro=1.5", 1.25},
        {"Generale=2", 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.ini.toStdString());
        ASSERT_TRUE(ris.Ini(c.ini));
        FrmInpCambi f;
        const QFontMetrics fm(f.font());
        f.osKeySec = QStringLiteral("EvPr");
        f.ogCambi = std::make_shared<Dravek>();
        f.ogCambi->Aggiungi(QStringLiteral("USD"), true, QStringLiteral("Dollaro USA"));
        f.Form_Load();
        EXPECT_EQ(f.property("osKeySec").toString(), "EvPr");
        EXPECT_DOUBLE_EQ(f.property("odRisVidVal").toDouble(), c.fattore);
        EXPECT_EQ(f.dbgCambi->columnWidth(0),
                  fm.horizontalAdvance(QStringLiteral("Cod. Moneta  ")));
        EXPECT_EQ(f.dbgCambi->columnWidth(1), fm.horizontalAdvance(QString(20, u'M')));
        EXPECT_EQ(f.dbgCambi->columnWidth(3), fm.horizontalAdvance(QString(12, u'0')));
    }
}

}  // namespace
