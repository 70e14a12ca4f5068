#include "common/MenuClientFinto.h"
#include "company/ParametriAzienda.h"
#include "company/ParametriHost.h"
#include "frame/StatoFrame.h"
#include "suite/ui/ProprietaControlli.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

TEST(ColoraRegIvaEle, ColoreDErroreSoloPerUnRegistroCheNonCE) {
    MenuClientFinto host;
    host.parametri[QStringLiteral("Ditta.EleRegIvaVen")] = QStringLiteral("AB");
    gMenuClient = &host;
    const int32_t errore = glColErrore;
    const int32_t finestra = glColFinestra;
    glColErrore = 0x0000FF;
    glColFinestra = 0xFFFFFF;
    struct Caso {
        const char* testo;
        int32_t colore;
    };
    for (const Caso& c : {Caso{"", 0xFFFFFF}, Caso{"a", 0xFFFFFF}, Caso{" B ", 0xFFFFFF},
                          Caso{"C", 0x0000FF}, Caso{"AB", 0x0000FF}}) {
        QLineEdit campo(QString::fromUtf8(c.testo));
        ColoraRegIvaEle(&campo);
        EXPECT_EQ(ColoreSfondo(&campo), c.colore) << c.testo;
        EXPECT_EQ(campo.text(), QString::fromUtf8(c.testo));  // the field's text is left alone
    }
    glColErrore = errore;
    glColFinestra = finestra;
    gMenuClient = nullptr;
}

}  // namespace
