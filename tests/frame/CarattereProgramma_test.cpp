// The program's font and its windows: every form and box the program shows holds its captions
// whole in that font, no control covers another, and a label that is still too narrow widens
// toward the side its alignment leaves free.
#include "frame/CarattereProgramma.h"

#include "common/GlobaleProva.h"
#include "common/RiquadriFinti.h"
#include "company/MascheraProva.h"
#include "frame/MostraErrore.h"
#include "frame/MsgCom.h"
#include "frame/RisVid.h"
#include "manualsel/frmPreEvaManu.h"
#include "run/frmCambi.h"
#include "run/frmEvasPre.h"
#include "run/frmInElab.h"
#include "suite/ui/frmAiuto.h"
#include "suite/values/Dravek.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

namespace {

// The program's font as the start-up sets it, the application's own put back afterwards.
class ConCarattere : public ::testing::Test {
protected:
    void SetUp() override {
        m_precedente = QApplication::font();
        ImpostaCarattereProgramma();
    }
    void TearDown() override {
        // Removes the application child named "AdattaEtichetteFinestre", so the next test does not
        // start with it; findChild gives null when there is none, and deleting null does nothing.
        // The font is put back afterwards.
        delete qApp->findChild<QObject*>(QStringLiteral("AdattaEtichetteFinestre"));
        QApplication::setFont(m_precedente);
    }

private:
    QFont m_precedente;
};

// Uses the object name, or the class name when the name is empty, and appends the "Index" property
// when it is set. For example, a control named optTipo with Index 2 reads "optTipo(2)" in the
// problem list.
QString Nome(const QWidget* w) {
    QString nome = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                             : w->objectName();
    if (const QVariant indice = w->property("Index"); indice.isValid()) {
        nome += u'(' + indice.toString() + u')';
    }
    return nome;
}

// "&&" stands for a literal ampersand, so it is parked as \x01 while each single '&' is removed,
// then restored. For example, "&Salva && Esci" becomes "Salva & Esci".
QString SenzaMnemonico(QString testo) {
    testo.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    testo.remove(u'&');
    return testo.replace(u'\x01', u'&');
}

// Containers are entered; the inner parts of a control (a table's scroll bars, a line edit's
// buttons) are the control's own.
bool Contenitore(const QWidget* w) {
    // Compares the exact type, so only a plain QWidget or QFrame is entered, and a QLabel (itself
    // a QFrame) is not. Group boxes and button boxes match with their subclasses through
    // qobject_cast.
    const QMetaObject* tipo = w->metaObject();
    return tipo == &QWidget::staticMetaObject || tipo == &QFrame::staticMetaObject ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QDialogButtonBox*>(w);
}

// Takes direct children only. It leaves out top-level windows parented here and anything hidden
// relative to the window, so only what the user would see is measured.
QList<QWidget*> FigliVisibili(QWidget* padre, QWidget* finestra) {
    QList<QWidget*> figli;
    for (QObject* o : padre->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && w->isVisibleTo(finestra)) {
            figli << w;
        }
    }
    return figli;
}

// The room a caption has inside its control, as the style draws it.
QRect SpazioTesto(QWidget* c) {
    // Any button that is neither a check box nor a radio button is measured by the push-button
    // contents rectangle.
    QStyleOptionButton opzione;
    opzione.initFrom(c);
    opzione.rect = c->rect();
    if (qobject_cast<QCheckBox*>(c)) {
        return c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opzione, c);
    }
    if (qobject_cast<QRadioButton*>(c)) {
        return c->style()->subElementRect(QStyle::SE_RadioButtonContents, &opzione, c);
    }
    return c->style()->subElementRect(QStyle::SE_PushButtonContents, &opzione, c);
}

// A group box as the style sees it, to ask where it draws its title and where its controls go.
QStyleOptionGroupBox OpzioneRiquadro(const QGroupBox* g) {
    QStyleOptionGroupBox opzione;
    opzione.initFrom(g);
    opzione.rect = g->rect();
    opzione.text = g->title();
    opzione.textAlignment = g->alignment();
    opzione.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opzione.lineWidth = 1;
    return opzione;
}

QRect ParteRiquadro(const QGroupBox* g, QStyle::SubControl parte) {
    const QStyleOptionGroupBox opzione = OpzioneRiquadro(g);
    return g->style()->subControlRect(QStyle::CC_GroupBox, &opzione, parte, g);
}

// Each control of a group box under the box's title and inside its frame.
void ControllaRiquadro(QGroupBox* g, const QList<QWidget*>& figli, QStringList& problemi) {
    const QRect titolo = ParteRiquadro(g, QStyle::SC_GroupBoxLabel);
    const QRect interno = ParteRiquadro(g, QStyle::SC_GroupBoxContents);
    for (const QWidget* c : figli) {
        const QRect r = c->geometry();
        // A control whose top reaches the title's bottom counts as on the title wherever it stands
        // horizontally. The frame check runs only otherwise, so each control yields at most one
        // problem.
        if (r.top() <= titolo.bottom()) {
            problemi << Nome(c) + QStringLiteral(" sul titolo di ") + Nome(g);
        } else if (!interno.contains(r)) {
            problemi << Nome(c) + QStringLiteral(" fuori dal riquadro di ") + Nome(g);
        }
    }
}

void ControllaDidascalia(QWidget* c, QStringList& problemi) {
    const QFontMetrics fm(c->font());
    // Formats one cut caption as name, quoted text, the pixels needed and the room, e.g.
    // `lblPeriodo "Periodo": 112 px in 40x19`.
    auto taglio = [&](const QString& testo, int serve, const QRect& spazio) {
        problemi << Nome(c) + QStringLiteral(" \"") + testo + QStringLiteral("\": ") +
                        QString::number(serve) + QStringLiteral(" px in ") +
                        QString::number(spazio.width()) + u'x' + QString::number(spazio.height());
    };
    if (auto* l = qobject_cast<QLabel*>(c)) {
        // Empty captions and picture labels have no text to cut.
        if (l->text().isEmpty() || !l->pixmap().isNull()) {
            return;
        }
        // QLabel draws '&' as a mnemonic only when it has a buddy; without one the ampersand is
        // shown and must be measured.
        const QString testo = l->buddy() ? SenzaMnemonico(l->text()) : l->text();
        const QRect spazio = l->contentsRect();
        const QRect occupato =
            fm.boundingRect(spazio, (l->wordWrap() ? Qt::TextWordWrap : 0) | l->alignment(), testo);
        if (occupato.width() > spazio.width() || occupato.height() > spazio.height()) {
            taglio(testo, occupato.width(), spazio);
        }
    } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
        const QString testo = SenzaMnemonico(b->text());
        const QRect spazio = SpazioTesto(b);
        // Width is checked against the style's caption room, but height against the whole button.
        if (fm.horizontalAdvance(testo) > spazio.width() || fm.height() > b->height()) {
            taglio(testo, fm.horizontalAdvance(testo), spazio);
        }
    } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
        const QRect titolo = ParteRiquadro(g, QStyle::SC_GroupBoxLabel);
        // The blank that ends "Creazione acquisti per: " draws nothing: the style leaves it out.
        const int serve = fm.horizontalAdvance(SenzaMnemonico(g->title()).trimmed());
        // Flags a title drawn outside the box or narrower than its trimmed text; the reported room
        // is the whole box.
        if (!g->rect().contains(titolo) || titolo.width() < serve) {
            taglio(g->title(), serve, g->rect());
        }
    }
}

// What keeps a user from reading the window: a control in another font, or at a size the
// window's resolution factor does not explain; a caption cut; a control over another, or over
// the title of its group box.
QStringList Problemi(QWidget* finestra) {
    QStringList problemi;
    const QVariant fattore = finestra->property("odRisVidVal");
    // Expected size is 8 points times the window's positive factor, else 8. With 1.5 this is 12,
    // and a control is accepted from 11.7 to 12.3.
    const double punti = 8 * (fattore.isValid() && fattore.toDouble() > 0 ? fattore.toDouble() : 1);
    QList<QWidget*> contenitori{finestra};
    // An index loop, since containers found below are appended to this list while it is walked,
    // visiting the window breadth-first.
    for (qsizetype i = 0; i < contenitori.size(); ++i) {
        const QList<QWidget*> figli = FigliVisibili(contenitori[i], finestra);
        if (auto* g = qobject_cast<QGroupBox*>(contenitori[i])) {
            ControllaRiquadro(g, figli, problemi);
        }
        for (qsizetype a = 0; a < figli.size(); ++a) {
            QWidget* c = figli[a];
            const QFontInfo info(c->font());
            // QFontInfo reports the font actually matched, so a family the system lacks shows up
            // as its substitute.
            if (info.family() != u"Liberation Sans" || std::abs(info.pointSizeF() - punti) > 0.3) {
                problemi << Nome(c) + QStringLiteral(" in ") + info.family() + u' ' +
                                QString::number(info.pointSizeF());
            }
            ControllaDidascalia(c, problemi);
            // Overlap is checked only among siblings of one parent, each pair once by starting at
            // a + 1.
            for (qsizetype b = a + 1; b < figli.size(); ++b) {
                if (c->geometry().intersects(figli[b]->geometry())) {
                    problemi << Nome(c) + QStringLiteral(" copre ") + Nome(figli[b]);
                }
            }
            if (Contenitore(c)) {
                contenitori << c;
            }
        }
    }
    return problemi;
}

// A window shown modally: examined once it is on screen, then closed.
QStringList ProblemiModale(const std::function<void()>& mostra) {
    // The message stays only if the callback never runs, i.e. no modal window appeared.
    QStringList problemi{QStringLiteral("la finestra non si è aperta")};
    QuandoModale([&](QWidget* w) {
        // Measures the window while it is open, then closes it so the modal call that mostra made
        // can return.
        problemi = Problemi(w);
        w->close();
    });
    mostra();
    return problemi;
}

// One window case: its name becomes the test's name suffix, and the function builds the window and
// returns its problems.
struct FinestraDaMisurare {
    const char* nome;
    std::function<QStringList()> problemi;
};

// Lets googletest print the parameter as its name rather than as raw bytes.
void PrintTo(const FinestraDaMisurare& f, std::ostream* os) {
    *os << f.nome;
}

class OgniFinestra : public ConCarattere,
                     public ::testing::WithParamInterface<FinestraDaMisurare> {};

TEST_P(OgniFinestra, MostraOgniDidascaliaInteraSenzaSovrapposizioni) {
    const QStringList problemi = GetParam().problemi();
    // All problems in one failure message, one per line.
    EXPECT_TRUE(problemi.isEmpty()) << problemi.join(u'\n').toStdString();
}

const FinestraDaMisurare kFinestre[] = {
    {"ParametriEvasione",
     [] {
         // Every frame and field shown, as for an invoice conversion with purchases.
         frmEvasPre f(AziendaPrg());
         f.show();
         return Problemi(&f);
     }},
    {"ParametriEvasioneAUnoEMezzo",
     [] {
         // The same at a screen factor of 1.5: fonts, places and frames scaled together.
         frmEvasPre f(AziendaPrg());
         // Read back by Problemi, so the expected size becomes 12 points.
         f.setProperty("odRisVidVal", 1.5);
         RidimensionaControlli(&f, 1.5);
         f.show();
         return Problemi(&f);
     }},
    {"Cambi",
     [] {
         MascheraProva maschera;
         auto cambi = std::make_shared<Dravek>();
         cambi->Aggiungi(QStringLiteral("USD"), true, QStringLiteral("Dollaro USA"));
         cambi->Funzione22(QStringLiteral("USD"), true, 1.0856);
         FrmInpCambi f;
         // The rates are set before show, so the form is measured with one currency in it.
         f.ogCambi = cambi;
         // Made visible so this otherwise hidden check box is measured too.
         f.CheAggTutti->setVisible(true);
         f.show();
         return Problemi(&f);
     }},
    {"MessaggioLungo",
     [] {
         RiquadriInterattivi ui;
         const GlobaleProva<double> risMsgCom(gdRisMsgCom, -1);
         const QString testo = QStringLiteral(
             "Il documento di evasione FAT non ha il prefisso indicato nei parametri di "
             "contabilità: correggere i parametri oppure scegliere un altro tipo di documento "
             "prima di lanciare di nuovo l'evasione dei preventivi selezionati.");
         const QStringList problemi = ProblemiModale(
             [&] { msgCom(testo, QStringLiteral("&Riprova"), QStringLiteral("&Esci")); });
         return problemi;
     }},
    {"Errore",
     [] {
         RiquadriInterattivi ui;
         return ProblemiModale([] {
             MostraErrore(Variant(QStringLiteral("Il database è bloccato da un'altra postazione "
                                                 "di lavoro: riprovare fra qualche minuto")),
                          Variant(3260), QStringLiteral("Evasione Preventivi\r\n"), QString());
         });
     }},
    {"SelezioneManuale",
     [] {
         // A long customer name and a rate with its date, as for a group in dollars.
         frmPreEvaManu f;
         f.labCliente->setText(QStringLiteral("Rossi Arredamenti per Ufficio srl"));
         f.txtCambio->setText(QStringLiteral("1,0856"));
         f.labDataCambio->setText(QStringLiteral("30/06/2026"));
         f.show();
         // Measured once with the first caption, then again after comLivelli takes the "&Mostra
         // Livelli" caption; the two lists are joined.
         QStringList problemi = Problemi(&f);
         f.comLivelli->setText(QStringLiteral("&Mostra Livelli"));
         problemi << Problemi(&f);
         return problemi;
     }},
    {"InElaborazione",
     [] {
         frmInElab& f = frmInElab::Carica();
         f.LabMsgElab->setText(QStringLiteral("Chiusura fatture o bolle"));
         f.LabFatti->setText(QStringLiteral("123456"));
         f.show();
         // Problems are collected before Scarica unloads the form.
         const QStringList problemi = Problemi(&f);
         frmInElab::Scarica();
         return problemi;
     }},
    {"Ricerca",
     [] {
         frmAiuto f;
         return ProblemiModale([&] {
             f.Mostra(nullptr, QStringLiteral("Monete"),
                      {QStringLiteral("Codice"), QStringLiteral("Descrizione")}, QString(),
                      [](const QString&) {
                          return std::vector<QStringList>{
                              {QStringLiteral("Euro"), QStringLiteral("Moneta unica europea")},
                              {QStringLiteral("USD"), QStringLiteral("Dollaro USA")}};
                      });
         });
     }},
};

INSTANTIATE_TEST_SUITE_P(Finestre, OgniFinestra, ::testing::ValuesIn(kFinestre),
                         [](const ::testing::TestParamInfo<FinestraDaMisurare>& info) {
                             // The case name becomes the test name, so it may hold only letters,
                             // digits and underscores.
                             return std::string(info.param.nome);
                         });

TEST_F(ConCarattere, LApplicazioneHaIlCarattereDeiModuli) {
    const QFontInfo info(QApplication::font());
    // The family is the one actually matched, while the size below is the requested one, exactly
    // 8.
    EXPECT_EQ(info.family(), "Liberation Sans");
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), 8);
}

// A label too narrow for its caption, on a form laid out by hand, once the form is shown.
TEST_F(ConCarattere, UnaEtichettaStrettaCresceVersoIlLatoLibero) {
    const QString didascalia = QStringLiteral("Periodo Iva: mese:");
    // The caption's width in the program's font; each case's expected edges follow from it.
    const int serve = QFontMetrics(CarattereProgramma()).horizontalAdvance(didascalia);
    struct Caso {
        const char* nome;
        Qt::Alignment allineamento;
        QRect etichetta;
        std::optional<QRect> vicino;  // another control on the form
        bool aCapo;
        int sinistra, destra;  // the label's edges expected (right: x + width)
    };
    // Worked cases with a 40-px label: right-aligned at x 150 the right edge 190 stays and the
    // left edge moves to 190 - serve. A field spanning x 100 to 130 and y 45 to 64 shares rows
    // with the label (y 40 to 59), so it stops the left edge at 130. A field at y 60 to 79 shares
    // no row and does not stop it. Growth is cut at the form's edges, 0 and 300. A centred label
    // splits the extra width, the left side taking the rounded-down half.
    const Caso casi[] = {
        {"a destra: cresce a sinistra",
         Qt::AlignRight | Qt::AlignVCenter,
         {150, 40, 40, 19},
         {},
         false,
         190 - serve,
         190},
        {"a destra: si ferma al campo a sinistra",
         Qt::AlignRight,
         {150, 40, 40, 19},
         QRect(100, 45, 30, 19),
         false,
         130,
         190},
        {"a destra: un campo su un'altra riga non ferma",
         Qt::AlignRight,
         {150, 40, 40, 19},
         QRect(100, 60, 45, 19),
         false,
         190 - serve,
         190},
        {"a destra: si ferma al bordo", Qt::AlignRight, {20, 40, 40, 19}, {}, false, 0, 60},
        {"a sinistra: cresce a destra", Qt::AlignLeft, {10, 40, 40, 19}, {}, false, 10, 10 + serve},
        {"a sinistra: si ferma al campo a destra",
         Qt::AlignLeft,
         {10, 40, 40, 19},
         QRect(70, 30, 50, 25),
         false,
         10,
         70},
        {"a sinistra: si ferma al bordo", Qt::AlignLeft, {250, 40, 40, 19}, {}, false, 250, 300},
        {"centrata: cresce da entrambi i lati",
         Qt::AlignCenter,
         {130, 40, 40, 19},
         {},
         false,
         130 - (serve - 40) / 2,
         170 + (serve - 40) - (serve - 40) / 2},
        {"già larga abbastanza",
         Qt::AlignRight,
         {10, 40, serve + 5, 19},
         {},
         false,
         10,
         15 + serve},
        {"a capo: resta com'è", Qt::AlignRight, {150, 10, 40, 80}, {}, true, 150, 190},
    };
    for (const Caso& c : casi) {
        QWidget form;
        // A fixed 300 px width is the right edge the left-aligned cases stop at.
        form.resize(300, 100);
        auto* l = new QLabel(didascalia, &form);
        l->setAlignment(c.allineamento);
        l->setWordWrap(c.aCapo);
        l->setGeometry(c.etichetta);
        QLineEdit* vicino = nullptr;
        if (c.vicino) {
            vicino = new QLineEdit(&form);
            vicino->setGeometry(*c.vicino);
        }
        // Showing the form is what widens the label; nothing else is called.
        form.show();
        const QRect g = l->geometry();
        // Only the horizontal extent may change: top and height stay as set.
        EXPECT_EQ(g.top(), c.etichetta.top()) << c.nome;
        EXPECT_EQ(g.height(), c.etichetta.height()) << c.nome;
        EXPECT_EQ(g.x(), c.sinistra) << c.nome;
        EXPECT_EQ(g.x() + g.width(), c.destra) << c.nome;
        if (vicino) {
            EXPECT_FALSE(g.intersects(vicino->geometry())) << c.nome;
        }
    }
}

// A label that a layout places keeps the layout's place: the layout gives it room itself.
TEST_F(ConCarattere, LeEtichetteDiUnLayoutRestanoAlLayout) {
    QWidget form;
    auto* riga = new QHBoxLayout(&form);
    auto* l = new QLabel(QStringLiteral("Cerca:"), &form);
    riga->addWidget(l);
    riga->addWidget(new QLineEdit(&form));
    form.show();
    const QRect prima = l->geometry();
    // Called directly on a laid-out form; the label keeps the layout's place, and the layout
    // already gives it room for its text.
    AdattaEtichette(&form);
    EXPECT_EQ(l->geometry(), prima);
    EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()));
}

}  // namespace
