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
#include "run/frmEvasPre.h"

#include <gtest/gtest.h>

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

    // The selection form loaded, null when none is.
    static frmPreEvaManu* Selezione() {
        for (QWidget* w : MaschereCaricate()) {
            if (auto* s = qobject_cast<frmPreEvaManu*>(w)) {
                return s;
            }
        }
        return nullptr;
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
