#include "frame/FunVarie.h"

#include "suite/values/Errore.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdlib>

namespace {

// The controls of the window in their tab order: the focus chain, without the parts of
// compound controls that hand their focus on, and without other windows' controls.
QList<QWidget*> OrdineTab(QWidget* finestra) {
    QList<QWidget*> r;
    for (QWidget* w = finestra->nextInFocusChain(); w && w != finestra; w = w->nextInFocusChain()) {
        if (w->window() == finestra && !w->focusProxy()) {
            r << w;
        }
    }
    return r;
}

bool TabStop(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// A label or an image never takes the focus from the tab order.
bool Immagine(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) != nullptr;
}

bool AccettaFocus(const QWidget* w, const QWidget* finestra) {
    return w->isEnabled() && w->isVisibleTo(finestra);
}

// The focus control's place in the order: itself, or the control it is part of.
qsizetype IndiceTab(const QList<QWidget*>& ordine, QWidget* attivo) {
    for (QWidget* w = attivo; w; w = w->parentWidget()) {
        const qsizetype i = ordine.indexOf(w);
        if (i >= 0) {
            return i;
        }
        if (w->isWindow()) {
            break;
        }
    }
    return -1;
}

}  // namespace

Variant SpostaFocus(int16_t piPasso, std::optional<int> pvVerso, QWidget* pgForm) {
    int passo = piPasso;
    if (pvVerso) {
        passo = std::abs(passo);
        if (*pvVerso == 1) {
            passo = -passo;
        }
    }
    QWidget* finestra = pgForm ? pgForm->window() : QApplication::activeWindow();
    if (!finestra) {
        throw Errore(ErrMembroMancante, DescrizioneErrore(ErrMembroMancante),
                     QStringLiteral("SpostaFocus"));
    }
    const QList<QWidget*> ordine = OrdineTab(finestra);
    const qsizetype attuale = IndiceTab(ordine, finestra->focusWidget());
    if (attuale < 0) {
        throw Errore(ErrMembroMancante, DescrizioneErrore(ErrMembroMancante),
                     QStringLiteral("TabIndex"));
    }
    int massimo = -1;
    for (qsizetype i = 0; i < ordine.size(); ++i) {
        if (TabStop(ordine[i])) {
            massimo = static_cast<int>(i);
        }
    }
    if (massimo < 0) {
        return {};
    }
    int obiettivo = static_cast<int>(attuale) + passo;
    if (obiettivo > massimo) {
        obiettivo = obiettivo - massimo - 1;
    } else if (obiettivo < 0) {
        obiettivo = massimo + obiettivo + 1;
    }
    if (obiettivo < 0 || obiettivo > massimo) {
        // A step of more than one round: the target is no index of the form.
        return {};
    }
    // Every place is tried at most once, also when the focus control lies past the last stop.
    for (int giri = 0; giri <= massimo; ++giri) {
        QWidget* w = ordine[obiettivo];
        if (TabStop(w) && !Immagine(w) && AccettaFocus(w, finestra)) {
            w->setFocus(Qt::TabFocusReason);
            return {};
        }
        if (passo > 0) {
            obiettivo = obiettivo >= massimo ? 0 : obiettivo + 1;
        } else {
            obiettivo = obiettivo <= 0 ? massimo : obiettivo - 1;
        }
        if (obiettivo == attuale) {
            return {};
        }
    }
    return {};
}
