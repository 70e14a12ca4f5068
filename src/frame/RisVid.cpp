// The scaling of forms to the screen's resolution: a step of it that fails is skipped.
#include "frame/RisVid.h"

#include "frame/StatoFrame.h"
#include "frame/Windll.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/Schermo.h"
#include "suite/values/SenzaErrori.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <optional>

// The factors LeggiFattoriRisoluzione stores. For gdRisGenerale, -1 turns scaling off, -2 defers
// to each window's key or to PersBase, and 0 takes the screen's own factor.
double gdRisGenerale = 0;
double gdRisPersBase = 0;
double gdRisMsgCom = 0;
double gdRisStaVid = 0;

namespace {

const QString kSezione = QStringLiteral("Risoluzione Video");

// Reads the key from the [Risoluzione Video] section of the program's INI files, falling back to
// predefinito when absent, and converts the text with UtilDbase::Valore.
double LeggiFattore(const QString& chiave, const QString& predefinito) {
    QString valore;
    UtilDbase::LeggiIniFile(kSezione, chiave, predefinito, valore, gsFileIni, gsFileIniDb);
    return UtilDbase::Valore(Variant(valore), true);
}

// A key's factor: -2 takes the general rule, and what is still -2 or 0 is the screen's.
double RisolviFattore(double valore) {
    // Suppose Generale is -2 and PersBase is 1.2: a key of -2 gives 1.2. With PersBase 0 instead,
    // it falls through to FattoreRisoluzione().
    if (valore == -2) {
        valore = gdRisGenerale == -2 ? gdRisPersBase : gdRisGenerale;
    }
    if (valore == -2 || valore == 0) {
        valore = FattoreRisoluzione();
    }
    return valore;
}

void ImpostaRisVidVal(QWidget* finestra, double valore) {
    // Only a window that already holds odRisVidVal is written, so no other widget gains a dynamic
    // property.
    if (finestra->property("odRisVidVal").isValid()) {
        finestra->setProperty("odRisVidVal", valore);
    }
}

// The window's key in [Risoluzione Video], if it has one.
std::optional<QString> ChiaveFinestra(const QWidget* finestra) {
    // A non-empty osRisVidKey wins. Otherwise osKeySec forms gsKeyPrg + "-" + section, so "X" and
    // "Y" give "X-Y".
    const QVariant propria = finestra->property("osRisVidKey");
    if (propria.isValid() && !propria.toString().isEmpty()) {
        return propria.toString();
    }
    const QVariant sec = finestra->property("osKeySec");
    if (sec.isValid()) {
        return gsKeyPrg + u'-' + sec.toString();
    }
    return std::nullopt;
}

struct Eccezione {
    QString nome;
    int indice = -1;
    int modo = 0;
};

// The flat list read in whole triples; an incomplete last triple is left out.
std::vector<Eccezione> LeggiEccezioni(const Variant::Array& lista) {
    std::vector<Eccezione> eccezioni;
    // The bound i + 2 < size makes a list of 7 items read triples at 0 and 3 and drop item 6. Each
    // triple is read under SenzaErrori, so one bad triple is skipped while the rest are kept.
    for (size_t i = 0; i + 2 < lista.size(); i += 3) {
        SenzaErrori([&] {
            eccezioni.push_back({lista[i].testo(),
                                 static_cast<int>(UtilDbase::Valore(lista[i + 1])),
                                 UtilDbase::Intero(lista[i + 2])});
        });
    }
    return eccezioni;
}

// The mode is a bit set: 1 keeps the position, 2 the size, 4 the font. The first exception whose
// name matches, ignoring case, applies. An index of -1, or a control without kProprietaIndice,
// matches any; otherwise the indexes must be equal. With no match the mode is 0 and everything
// scales.
int ModoControllo(const QWidget* c, const std::vector<Eccezione>& eccezioni) {
    const QVariant indice = c->property(kProprietaIndice);
    for (const Eccezione& e : eccezioni) {
        if (e.nome.compare(c->objectName(), Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (e.indice == -1 || !indice.isValid() || indice.toInt() == e.indice) {
            return e.modo;
        }
    }
    return 0;
}

bool ContieneWidget(const QLayout* layout, const QWidget* w) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* voce = layout->itemAt(i);
        if (voce->widget() == w) {
            return true;
        }
        // Nested layouts are searched too, so a widget in a sub-layout of its parent's layout
        // counts as managed.
        if (const QLayout* interno = voce->layout(); interno && ContieneWidget(interno, w)) {
            return true;
        }
    }
    return false;
}

// A control whose place and size its container decides (a layout, a stack of pages, a
// splitter, the frame of a main window).
bool GeometriaGestita(const QWidget* c) {
    const QWidget* p = c->parentWidget();
    if (!p) {
        return false;
    }
    // These parents set their children's geometry themselves, so a move or resize there would be
    // undone; only the size limits are scaled.
    if (qobject_cast<const QStackedWidget*>(p) || qobject_cast<const QSplitter*>(p) ||
        qobject_cast<const QMainWindow*>(p)) {
        return true;
    }
    return p->layout() && ContieneWidget(p->layout(), c);
}

bool EImmagine(const QWidget* c) {
    const auto* l = qobject_cast<const QLabel*>(c);
    // A label showing a pixmap counts as an image, not as text.
    return l && !l->pixmap().isNull();
}

// The kinds of control whose fonts follow the factor.
bool CarattereScalato(const QWidget* c) {
    if (EImmagine(c)) {
        return false;
    }
    return qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QLineEdit*>(c) ||
           qobject_cast<const QTextEdit*>(c) || qobject_cast<const QPlainTextEdit*>(c) ||
           qobject_cast<const QAbstractSpinBox*>(c) || qobject_cast<const QLabel*>(c) ||
           qobject_cast<const QComboBox*>(c) || qobject_cast<const QAbstractItemView*>(c) ||
           qobject_cast<const QGroupBox*>(c) || qobject_cast<const QStatusBar*>(c) ||
           qobject_cast<const QTabWidget*>(c) || qobject_cast<const QProgressBar*>(c);
}

// The controls inside a control: those of the containers (plain widgets and frames, group
// boxes, pages, scroll areas, splitters, button boxes); the inner parts of other controls are
// theirs.
QList<QWidget*> FigliDiretti(QWidget* c) {
    QList<QWidget*> figli;
    for (QObject* o : c->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Child windows, such as dialogs parented to the form, are left out.
        if (w && !w->isWindow()) {
            figli << w;
        }
    }
    return figli;
}

QList<QWidget*> ControlliContenuti(QWidget* c) {
    QList<QWidget*> figli;
    // The exact metaObject comparison matches plain QWidget and QFrame only. Subclasses such as
    // QLabel, which derive from QFrame, are treated as single controls.
    const QMetaObject* tipo = c->metaObject();
    // Only the tab pages are taken, not the tab bar; for a scroll area only its content widget,
    // not the viewport or the scroll bars.
    if (auto* schede = qobject_cast<QTabWidget*>(c)) {
        for (int i = 0; i < schede->count(); ++i) {
            figli << schede->widget(i);
        }
    } else if (auto* scorrimento = qobject_cast<QScrollArea*>(c)) {
        if (scorrimento->widget()) {
            figli << scorrimento->widget();
        }
    } else if (tipo == &QWidget::staticMetaObject || tipo == &QFrame::staticMetaObject ||
               qobject_cast<QGroupBox*>(c) || qobject_cast<QStackedWidget*>(c) ||
               qobject_cast<QSplitter*>(c) || qobject_cast<QMainWindow*>(c) ||
               qobject_cast<QDialogButtonBox*>(c)) {
        figli = FigliDiretti(c);
    }
    return figli;
}

void RaccogliControlli(QWidget* contenitore, const QList<QWidget*>& figli,
                       QList<QWidget*>& controlli, QList<QWidget*>& contenitori) {
    // Every widget visited is recorded as a container, leaf controls included, so any layout one
    // holds gets scaled. Controls are listed parent before child.
    contenitori << contenitore;
    for (QWidget* c : figli) {
        controlli << c;
        RaccogliControlli(c, ControlliContenuti(c), controlli, contenitori);
    }
}

int Scala(int v, double f) {
    return qRound(v * f);
}

QFont FontScalato(QFont font, double f) {
    // A point-size font scales by fractions. A pixel font is rounded and kept at least 1: 4 px ×
    // 0.1 rounds to 0 and becomes 1.
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * f);
    } else if (font.pixelSize() > 0) {
        font.setPixelSize(std::max(1, Scala(font.pixelSize(), f)));
    }
    return font;
}

void ScalaLayout(QLayout* layout, double f) {
    QList<QLayout*> tutti{layout};
    // findChildren also reaches nested sub-layouts. Widgets' own layouts are children of those
    // widgets, so no layout is scaled twice from here.
    tutti << layout->findChildren<QLayout*>();
    for (QLayout* l : tutti) {
        SenzaErrori([&] {
            const QMargins m = l->contentsMargins();
            l->setContentsMargins(Scala(m.left(), f), Scala(m.top(), f), Scala(m.right(), f),
                                  Scala(m.bottom(), f));
            if (auto* griglia = qobject_cast<QGridLayout*>(l)) {
                // A negative spacing is Qt's "take the style's value", so it is left alone instead
                // of being scaled into a fixed number.
                if (griglia->horizontalSpacing() >= 0) {
                    griglia->setHorizontalSpacing(Scala(griglia->horizontalSpacing(), f));
                }
                if (griglia->verticalSpacing() >= 0) {
                    griglia->setVerticalSpacing(Scala(griglia->verticalSpacing(), f));
                }
            } else if (l->spacing() >= 0) {
                l->setSpacing(Scala(l->spacing(), f));
            }
        });
    }
}

void ScalaLimiti(QWidget* c, double f) {
    const QSize minimo = c->minimumSize();
    const QSize massimo = c->maximumSize();
    c->setMinimumSize(Scala(minimo.width(), f), Scala(minimo.height(), f));
    // QWIDGETSIZE_MAX means no limit, so it is kept rather than scaled into a finite or
    // overflowing value.
    c->setMaximumSize(
        massimo.width() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : Scala(massimo.width(), f),
        massimo.height() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : Scala(massimo.height(), f));
}

}  // namespace

double LeggiFattoriRisoluzione() {
    // The order is required: RisolviFattore reads gdRisGenerale and gdRisPersBase, so both are set
    // first. PersBase is read only when Generale is -2; otherwise it copies Generale.
    gdRisGenerale = LeggiFattore(QStringLiteral("Generale"), QStringLiteral("0"));
    gdRisPersBase = gdRisGenerale == -2
                        ? LeggiFattore(QStringLiteral("PersBase"), QStringLiteral("0"))
                        : gdRisGenerale;
    gdRisStaVid = RisolviFattore(LeggiFattore(QStringLiteral("StaVid"), QStringLiteral("-2")));
    // The help factor is returned, not stored; the other two go into globals.
    const double help = RisolviFattore(LeggiFattore(QStringLiteral("Help"), QStringLiteral("-2")));
    gdRisMsgCom = RisolviFattore(LeggiFattore(QStringLiteral("MsgCom"), QStringLiteral("-2")));
    return help;
}

double AdattaRisoluzione(QWidget* pgForm, bool pbSoloFattore, double& pdFattore,
                         const Variant::Array& pvEccezioni) {
    if (!pgForm) {
        return 1;
    }
    // The property is set to 1 first, so every early return leaves it at 1.
    SenzaErrori([&] { ImpostaRisVidVal(pgForm, 1); });
    if (pdFattore == -2) {
        // Here pdFattore is -2. If the general factor is -1, scaling is off; if it is -2, the
        // window's own key decides, where -2 or no key gives PersBase.
        if (gdRisGenerale == -1) {
            return 1;
        }
        if (gdRisGenerale == -2) {
            SenzaErrori([&] {
                const std::optional<QString> chiave = ChiaveFinestra(pgForm);
                double valore = gdRisPersBase;
                if (chiave) {
                    valore = LeggiFattore(*chiave, QStringLiteral("-2"));
                    if (valore == -2) {
                        valore = gdRisPersBase;
                    }
                }
                pdFattore = valore;
            });
        } else {
            pdFattore = gdRisGenerale;
        }
    }
    // A factor of -1 turns scaling off: 1 is returned and pdFattore stays -1.
    if (pdFattore == -1) {
        return 1;
    }
    if (pdFattore == -2) {
        pdFattore = 0;
    }
    int adattamento = 0;
    // Here adattamento becomes 2 when the factor comes from the screen, and gains 1 when the
    // taskbar shows at the bottom. The vertical clamp needs at least 1 and the horizontal clamp
    // needs 2, so an explicit factor is clamped only vertically, and only above a bottom taskbar.
    if (pdFattore == 0) {
        SenzaErrori([&] { pdFattore = FattoreRisoluzione(); });
        adattamento = 2;
    }
    // A negative factor, or a screen query that failed and left 0, becomes 1.
    if (pdFattore <= 0) {
        pdFattore = 1;
    }
    if (pdFattore != 1 && !pbSoloFattore) {
        SenzaErrori([&] {
            // Pixels on both sides: the twips of the limit and of the window cancel out.
            const QSize schermo = SchermoAttivo().DimensioniPixel();
            int limite = schermo.height();
            int16_t bordo = -1, sempreSopra = 0;
            int32_t alto = 0, sinistra = 0, destra = 0, basso = 0;
            const bool nascosta =
                PosBarraApplicazioni(bordo, sempreSopra, alto, sinistra, destra, basso);
            if (!nascosta && bordo == Schermo::kBordoBasso) {
                limite = alto;
                ++adattamento;
            }
            const int verticale = pgForm->y() + pgForm->height();
            // Take a window whose bottom is at 700, a factor of 1.5 and a limit of 900. Since 1050
            // > 900, the factor becomes 900 / 700 ≈ 1.286.
            if (adattamento >= 1 && verticale > 0 && verticale * pdFattore > limite) {
                pdFattore = static_cast<double>(limite) / verticale;
            }
            const int orizzontale = pgForm->x() + pgForm->width();
            if (adattamento >= 2 && orizzontale > 0 &&
                static_cast<float>(orizzontale * pdFattore) > static_cast<float>(schermo.width())) {
                pdFattore = static_cast<double>(schermo.width()) / orizzontale;
            }
        });
    }
    // The factor is recorded even when only the factor was asked for.
    SenzaErrori([&] { ImpostaRisVidVal(pgForm, pdFattore); });
    if (!pbSoloFattore) {
        RidimensionaControlli(pgForm, pdFattore, pvEccezioni);
    }
    return pdFattore;
}

void RidimensionaControlli(QWidget* pgForm, double pdFattore, const Variant::Array& pvEccezioni) {
    const double f = pdFattore;
    // A factor of 1 changes nothing, and a factor of zero or below is refused.
    if (!pgForm || f == 1 || f <= 0) {
        return;
    }
    const std::vector<Eccezione> eccezioni = LeggiEccezioni(pvEccezioni);
    QList<QWidget*> controlli;
    QList<QWidget*> contenitori;
    // Whatever kind of widget the window is, what it holds are its controls.
    RaccogliControlli(pgForm, FigliDiretti(pgForm), controlli, contenitori);

    // Fonts as they are before anything changes: each control ends with a font of its own, so
    // nothing takes the factor twice through the font its container passes on.
    QHash<QWidget*, QFont> caratteri;
    caratteri.insert(pgForm, pgForm->font());
    for (QWidget* c : controlli) {
        caratteri.insert(c, c->font());
        if (auto* tabella = qobject_cast<QTableView*>(c)) {
            // The table headers are not among the collected controls, so their fonts are captured
            // here separately.
            caratteri.insert(tabella->horizontalHeader(), tabella->horizontalHeader()->font());
            caratteri.insert(tabella->verticalHeader(), tabella->verticalHeader()->font());
        }
    }

    // Width and height are set in separate guarded steps, so a failure in one still lets the other
    // apply.
    SenzaErrori([&] { pgForm->resize(Scala(pgForm->width(), f), pgForm->height()); });
    SenzaErrori([&] { pgForm->resize(pgForm->width(), Scala(pgForm->height(), f)); });
    SenzaErrori([&] { pgForm->setFont(FontScalato(caratteri.value(pgForm), f)); });
    // Every container's margins and spacing are scaled before any control is moved or resized.
    for (QWidget* contenitore : contenitori) {
        if (contenitore->layout()) {
            ScalaLayout(contenitore->layout(), f);
        }
    }

    for (QWidget* c : controlli) {
        SenzaErrori([&] {
            const int modo = ModoControllo(c, eccezioni);
            // An unscaled pixmap label keeps its place and size, and only gets its captured font
            // back.
            if (EImmagine(c) && !static_cast<QLabel*>(c)->hasScaledContents()) {
                c->setFont(caratteri.value(c));
                return;
            }
            const bool gestita = GeometriaGestita(c);
            // Managed controls are not moved, because their container places them. Their minimum
            // and maximum sizes are scaled instead, so the layout gives them proportionally larger
            // room.
            if (!(modo & 1) && !gestita) {
                c->move(Scala(c->x(), f), Scala(c->y(), f));
            }
            if (!(modo & 2)) {
                if (gestita) {
                    ScalaLimiti(c, f);
                } else {
                    c->resize(Scala(c->width(), f), Scala(c->height(), f));
                }
            }
            const bool scalaCarattere = !(modo & 4) && CarattereScalato(c);
            c->setFont(scalaCarattere ? FontScalato(caratteri.value(c), f) : caratteri.value(c));
            if (!scalaCarattere) {
                return;
            }
            if (auto* tabella = qobject_cast<QTableView*>(c)) {
                for (QHeaderView* intestazione :
                     {tabella->horizontalHeader(), tabella->verticalHeader()}) {
                    intestazione->setFont(FontScalato(caratteri.value(intestazione), f));
                }
            }
            // Only panels with a positive minimum width are scaled; a minimum of 0 stays free.
            if (auto* stato = qobject_cast<QStatusBar*>(c)) {
                for (QWidget* pannello :
                     stato->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    if (pannello->minimumWidth() > 0) {
                        pannello->setMinimumWidth(Scala(pannello->minimumWidth(), f));
                    }
                }
            }
        });
    }
}
