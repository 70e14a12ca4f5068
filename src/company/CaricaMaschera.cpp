// The load of a form: an optional step of it that fails is skipped, the form loads all the
// same.
#include "company/CaricaMaschera.h"

#include "company/ContestoAzienda.h"
#include "company/GestoreMaschera.h"
#include "frame/RisVid.h"
#include "frame/frmConn.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/ProprietaControlli.h"
#include "suite/values/Errore.h"
#include "suite/values/SenzaErrori.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

// The controls of the form, without the inner parts of Qt's compound widgets.
QList<QWidget*> Controlli(const QWidget* frm) {
    QList<QWidget*> r;
    for (QWidget* w : frm->findChildren<QWidget*>()) {
        // Qt gives the inner children of its compound widgets names starting with "qt_"; leaving
        // them out keeps the recolouring and the focus sweep on the form's own controls.
        if (!w->objectName().startsWith(QStringLiteral("qt_"))) {
            r << w;
        }
    }
    return r;
}

void ColoraMaschera(QWidget* frm, const QString& psEscluse) {
    ImpostaColoreSfondo(frm, glColForm);
    for (QWidget* w : Controlli(frm)) {
        // Each control is wrapped on its own, so one whose colour cannot be read or set does not
        // stop the rest.
        SenzaErrori([&] {
            // The trailing comma makes the test whole-name: with psEscluse "txtA,txtB," a control
            // named "txt" is still recoloured, since "txt," does not occur.
            const QString nome = w->objectName() + u',';
            if (!psEscluse.contains(nome, Qt::CaseInsensitive) &&
                ColoreSfondo(w) == kColFacciaPulsante) {
                ImpostaColoreSfondo(w, glColForm);
            }
        });
    }
}

void MostraSplash(const QWidget* frm) {
    MostraVersione(true, false);
    frmConn& splash = frmConn::Carica();
    splash.show();
    const QString caption = QStringLiteral("Caricamento maschera");
    splash.setWindowTitle(caption);
    splash.txtNomeDb->setText(caption + u' ' + frm->windowTitle());
    // repaint paints the splash at once instead of waiting for the event loop.
    splash.repaint();
}

QVariant Proprieta(const QWidget* frm, const char* nome) {
    const QVariant v = frm->property(nome);
    // A missing property raises with its name as the source. The read-only step of CaricaMaschera
    // is not wrapped in SenzaErrori, so this raise reaches the caller.
    if (!v.isValid()) {
        throw Errore(ErrMembroMancante, DescrizioneErrore(ErrMembroMancante),
                     QString::fromLatin1(nome));
    }
    return v;
}

}  // namespace

bool LancioSolaLettura(const QString& psParam) {
    return UtilDbase::CampoParametro(psParam, u"RO")
               .compare(QStringLiteral("/RO"), Qt::CaseInsensitive) == 0;
}

QString TitoloMaschera(const ContestoAzienda& az, const QString& psTitolo) {
    return psTitolo + QStringLiteral(" - ") + az.gsDescAzie;
}

void CaricaMaschera(const ContestoAzienda& az, QWidget* frm, bool pbLeggiRO, bool pbNoSplash,
                    bool pbFattore, const QString& psEscluse) {
    // A glColForm of 0 leaves every design colour untouched.
    if (glColForm != 0) {
        SenzaErrori([&] { ColoraMaschera(frm, psEscluse); });
    }
    if (!pbNoSplash) {
        SenzaErrori([&] { MostraSplash(frm); });
    }
    for (QLabel* etichetta : frm->findChildren<QLabel*>()) {
        etichetta->setBuddy(nullptr);
    }
    frm->setWindowTitle(TitoloMaschera(az, frm->windowTitle()));
    GestoreMaschera::Installa(az, frm);
    if (pbLeggiRO) {
        const QString param = Proprieta(frm, "osParam").toString();
        // Checking "oiAbilRW" before writing it matters: setProperty on a missing name would
        // quietly add a dynamic property instead of raising.
        Proprieta(frm, "oiAbilRW");
        frm->setProperty("oiAbilRW", LancioSolaLettura(param) ? 0 : 1);
    }
    if (pbFattore) {
        SenzaErrori([&] {
            // The factor variable is only handed to AdattaRisoluzione; whatever it writes back is
            // not used here.
            double fattore = -2;
            AdattaRisoluzione(frm, true, fattore);
        });
    }
}

void FineCaricaMaschera(QWidget* frm, bool pbTieniSplash, bool pbAdatta,
                        const std::optional<Variant::Array>& pvEccezioni) {
    bool numero = false;
    // Only a whole number applies: 1 minimised, 2 maximised, any other number normal. An empty or
    // non-numeric setting leaves the window state as it is.
    const int stato = gsStatoFinestra.trimmed().toInt(&numero);
    if (numero) {
        switch (stato) {
            case 1:
                frm->setWindowState(Qt::WindowMinimized);
                break;
            case 2:
                frm->setWindowState(Qt::WindowMaximized);
                break;
            default:
                frm->setWindowState(Qt::WindowNoState);
                break;
        }
    }
    if (!pbTieniSplash) {
        SenzaErrori([] { frmConn::Scarica(); });
    }
    if (pbAdatta) {
        SenzaErrori([&] {
            double fattore = -2;
            // When no exceptions are given, an empty list is passed.
            AdattaRisoluzione(frm, false, fattore, pvEccezioni.value_or(Variant::Array{}));
        });
    }
}

void ColoraCampiMaschera(QWidget* ctl, bool pbForza) {
    // With the two colours equal there is nothing to undo, so the sweep of the window is skipped.
    if (glColGotFocus != glColLostFocus) {
        // findChildren searches recursively, so fields inside nested frames of the top-level
        // window are reached too.
        for (QWidget* w : Controlli(ctl->window())) {
            if (w->objectName().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0 &&
                ColoreSfondo(w) == glColGotFocus) {
                ImpostaColoreSfondo(w, glColLostFocus);
            }
        }
    }
    // A field in the error colour keeps it on focus so the error stays visible; pbForza overrides
    // that.
    if (ColoreSfondo(ctl) != glColErrore || pbForza) {
        ImpostaColoreSfondo(ctl, glColGotFocus);
    }
}

void RipristinaColoreCampo(QWidget* ctl, bool pbForza) {
    if (ColoreSfondo(ctl) != glColErrore || pbForza) {
        ImpostaColoreSfondo(ctl, glColLostFocus);
    }
}

void CaricaMaschera(QWidget* frm, bool pbLeggiRO, bool pbNoSplash, bool pbFattore,
                    const QString& psEscluse) {
    CaricaMaschera(AziendaPrg(), frm, pbLeggiRO, pbNoSplash, pbFattore, psEscluse);
}
