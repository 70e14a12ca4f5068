#pragma once
// The selection form opened on the selection's setting (AmbienteSelezione.h), with helpers to
// read and write its grids as the user does.

#include "AmbienteSelezione.h"

#include "common/GlobaleProva.h"
#include "frame/Maschere.h"
#include "frame/StatoFrame.h"
#include "manualsel/ModelloGriglia.h"
#include "manualsel/frmPreEvaManu.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

const QString kSiNo = QStringLiteral("Si prega di inserire: S=Si  , N=No ");

class FormSelezione : public ProvaSelezione {
protected:
    void Prepara() override {
        ProvaSelezione::Prepara();
        // The company's quantities have two decimals, as a company's usually do.
        a->ctx.az.giNumDecQta = 2;
    }
    void TearDown() override {
        ChiudiForm();
        ProvaSelezione::TearDown();
    }
    void ChiudiForm() {
        if (f) {
            ScaricaForm(f);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete f.data();
        }
    }

    // Opens the form on the engine's quotes, from quote da to quote a.
    void Apri(int da, int a_) {
        a->e.olNumRifDa = da;
        a->e.olNumRifA = a_;
        a->e.obEvasManule = true;
        f = new frmPreEvaManu;
        f->ogEvaPre = std::shared_ptr<scEvaPrev>(std::shared_ptr<void>(), &a->e);
        CaricaForm(f);
        f->EvasioneManuale();
    }

    ModelloGriglia& M(int i) { return f->DatLi(i); }
    // The captions of the columns a grid shows, in their order.
    QStringList Didascalie(int i) {
        QStringList d;
        for (int c = 0; c < M(i).columnCount(); ++c) {
            if (!f->dbgLista[i]->isColumnHidden(c)) {
                d << M(i).headerData(c, Qt::Horizontal).toString();
            }
        }
        return d;
    }
    int Col(int i, const QString& didascalia) {
        for (int c = 0; c < M(i).columnCount(); ++c) {
            if (M(i).headerData(c, Qt::Horizontal).toString() == didascalia) {
                return c;
            }
        }
        ADD_FAILURE() << "no column " << didascalia.toStdString();
        return -1;
    }
    // The row of the body grid of that quote row and first level (and second level, when one
    // is named).
    int RigaCorpo(int rigLiv, const QString& livello1 = QStringLiteral(" "),
                  const QString& livello2 = QString()) {
        for (int r = 0; r < M(1).rowCount(); ++r) {
            if (M(1).Testo(r, u"RigLiv").toInt() == rigLiv &&
                M(1).Testo(r, u"Livello1") == livello1 &&
                (livello2.isNull() || M(1).Testo(r, u"Livello2") == livello2)) {
                return r;
            }
        }
        return -1;
    }
    bool Scrivi(int i, int riga, const QString& didascalia, const QString& testo) {
        return M(i).setData(M(i).index(riga, Col(i, didascalia)), testo);
    }
    QString Cella(int i, int riga, const QString& didascalia) {
        return M(i).Testo(riga, Col(i, didascalia));
    }
    // A click on a cell: the switch is served by the grid's timer.
    void Clic(int i, int riga, const QString& didascalia) {
        f->dbgLista[i]->setCurrentIndex(M(i).index(riga, Col(i, didascalia)));
        f->dbgLista_Click(i);
        for (int giri = 0; f->TimSel[i]->isActive() && giri < 200; ++giri) {
            QTest::qWait(2);
        }
        ASSERT_FALSE(f->TimSel[i]->isActive());
    }

    QPointer<frmPreEvaManu> f;
};

}  // namespace
