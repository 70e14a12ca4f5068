/*
 * Checks that ColoraRegIvaEle paints a field with the error colour only when its text names no
 * register in the host's Ditta.EleRegIvaVen setting, and that it never changes the text.
 */
#include "MascheraProva.h"
#include "company/ParametriAzienda.h"
#include "company/ParametriHost.h"
#include "frame/StatoFrame.h"
#include "suite/ui/ProprietaControlli.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

TEST(ColoraRegIvaEle, ColoreDErroreSoloPerUnRegistroCheNonCE) {
    MascheraProva maschera;  // the colours and the host, put back when the test ends
    maschera.host.parametri[QStringLiteral("Ditta.EleRegIvaVen")] = QStringLiteral("AB");
    // The two colours differ, so the background shows which branch ran.
    glColErrore = 0x0000FF;
    glColFinestra = 0xFFFFFF;
    struct Caso {
        const char* testo;
        int32_t colore;
    };
    // With "AB" configured, "", "a" and " B " keep the window colour, so case and surrounding
    // spaces are ignored. "C" and the whole text "AB" get the error colour.
    for (const Caso& c : {Caso{"", 0xFFFFFF}, Caso{"a", 0xFFFFFF}, Caso{" B ", 0xFFFFFF},
                          Caso{"C", 0x0000FF}, Caso{"AB", 0x0000FF}}) {
        QLineEdit campo(QString::fromUtf8(c.testo));
        ColoraRegIvaEle(&campo);
        EXPECT_EQ(ColoreSfondo(&campo), c.colore) << c.testo;
        EXPECT_EQ(campo.text(), QString::fromUtf8(c.testo));  // the field's text is left alone
    }
}

}  // namespace
