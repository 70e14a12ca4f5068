// The program started by the menu host on the demo company with quotes 11 to 16 added (Rossi's
// odd ones, Bianchi's even ones), the host set up as the demo's host file sets it: the whole
// program in-process, its forms driven as the user drives them.
#pragma once

#include "app/PostazioneProva.h"
#include "common/ProvaDemo.h"
#include "frame/Maschere.h"
#include "frame/ProgrammaProva.h"
#include "manualsel/ModelloGriglia.h"
#include "manualsel/frmPreEvaManu.h"
#include "run/AvvioEvasione.h"
#include "run/frmEvasPre.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

class ProgrammaPreventivi : public ProgrammaProva {
protected:
    ProgrammaPreventivi() : ProgrammaProva(true) {}

    void SetUp() override {
        ProgrammaProva::SetUp();
        AggiungiPreventivi(db);
        ParametriHostDemo(host);
        auto& p = host.parametri;
        p.insert("CauCon.GruppoCliCorr", QStringLiteral("01"));
        p.insert("CauCon.MastroCliCorr", QStringLiteral("01"));
        p.insert("CauCon.ContoCliCorr", QStringLiteral("999999"));
        Avvia();
        ASSERT_NE(qobject_cast<frmEvasPre*>(parametri.data()), nullptr);
    }

    frmEvasPre& Form() { return *qobject_cast<frmEvasPre*>(parametri.data()); }

    // The parameter form set, as the user sets it, for a run of quotes `da` to `a`: manual or
    // automatic, retail receipts or not, no purchase orders.
    void ImpostaCorsa(int da, int a, bool manuale, bool corrispettivo = false) {
        frmEvasPre& f = Form();
        f.txt(kCampoNumRifDa)->setText(QString::number(da));
        f.txt(kCampoNumRifA)->setText(QString::number(a));
        f.OptTipoEva[manuale ? 1 : 0]->setChecked(true);
        f.OptCreaAcq[0]->setChecked(true);
        f.CheCorrispettivo->setChecked(corrispettivo);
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

    // Ticks quote n: whole ("S"), or with nothing to deliver yet ("N").
    static void Spunta(frmPreEvaManu& s, int n, const char* tutto) {
        ModelloGriglia& m = s.DatLi(0);
        for (int r = 0; r < m.rowCount(); ++r) {
            if (m.Testo(r, u"NumRif") == QString::number(n)) {
                ASSERT_TRUE(m.setData(m.index(r, s.PosColTesta()[5]), tutto));
                ASSERT_TRUE(m.setData(m.index(r, s.PosColTesta()[4]), "S"));
                return;
            }
        }
        FAIL() << "quote " << n << " not in the head grid";
    }

    // Quote n ticked with 5 of its chairs and its table.
    static void SpuntaCinque(frmPreEvaManu& s, int n) {
        Spunta(s, n, "N");
        ModelloGriglia& m = s.DatLi(1);
        int righe = 0;
        for (int r = 0; r < m.rowCount(); ++r) {
            if (m.Testo(r, u"NumRif") == QString::number(n)) {
                ++righe;
                ASSERT_TRUE(m.setData(m.index(r, m.Colonna(u"QtaDaEva")),
                                      m.Testo(r, u"RigLiv") == u"1" ? "5" : "1"));
            }
        }
        ASSERT_EQ(righe, 2);
    }

    // Every quote of the group the selection shows (three) ticked: delivered whole with
    // "Tutto" ("S"), or with it off ("N") to set the rows one by one.
    static void SpuntaGruppo(frmPreEvaManu& s, const char* tutto = "S") {
        ModelloGriglia& testa = s.DatLi(0);
        ASSERT_EQ(testa.rowCount(), 3);
        for (int r = 0; r < testa.rowCount(); ++r) {
            ASSERT_TRUE(testa.setData(testa.index(r, s.PosColTesta()[5]), tutto));  // all of it
            ASSERT_TRUE(testa.setData(testa.index(r, s.PosColTesta()[4]), "S"));    // ticked
        }
    }
};
