#pragma once
// Boxes for the connection's tests: every box is recorded whole (kind, icon, buttons, title,
// text, default) and answered from a queue of answers given by the test, in order: a button's
// caption for a box, the text typed for an input box. Without answers left a box takes its
// default; past 30 boxes every box takes its last (cancel) button, so a loop under test ends.

#include "common/PiattaformaFinta.h"
#include "frame/Riquadri.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

class RiquadriCopione : public Riquadri {
public:
    struct Box {
        QString tipo;  // "MsgCom", "MsgBox", "InputBox"
        IconaBox icona = IconaBox::Nessuna;
        QStringList pulsanti;
        QString titolo;
        QString testo;
        QString predefinito;  // the default button's caption or the default answer
        ArgomentiMsgCom argomenti;
    };
    std::vector<Box> box;
    QStringList risposte;

    // The texts of the boxes shown, in order.
    QStringList Testi() const {
        QStringList t;
        for (const Box& b : box) {
            t << b.testo;
        }
        return t;
    }

    int MsgCom(const ArgomentiMsgCom& a) override {
        const QStringList p = a.Pulsanti();
        box.push_back({"MsgCom", IconaBox::Nessuna, p, a.pvTitolo.value_or(QString()), a.psLabel,
                       p[a.PulsanteIniziale() - 1], a});
        return Scegli(p, a.PulsanteIniziale() - 1) + 1;
    }
    int MsgBox(const QString& testo, PulsantiBox pulsanti, IconaBox icona,
               const QString& titolo) override {
        const QStringList p = CaptionBox(pulsanti);
        box.push_back({"MsgBox", icona, p, titolo, testo, p[0], {}});
        return RisposteBox(pulsanti)[static_cast<size_t>(Scegli(p, 0))];
    }
    QString InputBox(const QString& prompt, const QString& titolo,
                     const QString& predefinito) override {
        box.push_back({"InputBox", IconaBox::Nessuna, {}, titolo, prompt, predefinito, {}});
        return risposte.isEmpty() ? predefinito : risposte.takeFirst();
    }
    void FormMostrata(const QString&) override {}

private:
    int Scegli(const QStringList& pulsanti, int predefinito) {
        if (box.size() > 30) {
            return static_cast<int>(pulsanti.size()) - 1;
        }
        if (risposte.isEmpty()) {
            return predefinito;
        }
        const QString r = risposte.takeFirst();
        const auto i = pulsanti.indexOf(r);
        if (i < 0) {
            ADD_FAILURE() << "no button " << r.toStdString() << " in "
                          << pulsanti.join(',').toStdString();
            return predefinito;
        }
        return static_cast<int>(i);
    }
};

// The recording boxes in place for the scope: `ui->box`, `ui->risposte`.
class RiquadriCopioneAttivi : public Installato<Riquadri, RiquadriCopione> {
public:
    RiquadriCopioneAttivi() : Installato(ImpostaRiquadri, std::make_unique<RiquadriCopione>()) {}
};
